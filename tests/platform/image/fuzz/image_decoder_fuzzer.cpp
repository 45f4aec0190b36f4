// libFuzzer target: any bytes as an image file of the show. No decoder may crash, read past
// its data or allocate for a size its data cannot hold; what decodes is a whole RGBA image
// within the size limits.
#include "platform/image/image.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto image = platform::decodeImage(std::span<const std::uint8_t>(data, size));
    if (!image)
        return 0;
    if (!platform::imageSizeAllowed(image->width, image->height) ||
        image->rgba.size() != static_cast<std::size_t>(image->width) * image->height * 4)
        std::abort();
    return 0;
}
