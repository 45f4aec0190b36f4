// The reference of the start benchmark: the least a program must do to show the picture of
// a screensaver file, written plainly with SDL, OpenGL, libpng and libjpeg-turbo. It reads the
// file, writes the picture's record out as a file, reads it back, decodes it (a PNG through
// libpng's simplified reader, a JPEG with libjpeg-turbo straight to RGBA), uploads it as a
// texture, draws it over the window once and waits to be ended.
//   minimal_start SCREENSAVER-FILE RECORD-NAME FOLDER

#include <SDL.h>
#include <GL/gl.h>
#include <png.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// Reads a file whole through one descriptor. It sizes the buffer with fstat, fills it with read
// until done, end of file or an error, then cuts it to what arrived. A file that cannot be opened
// or stat'ed gives an empty vector.
std::vector<unsigned char> readWhole(const std::string& file)
{
    std::vector<unsigned char> bytes;
    const int fd = open(file.c_str(), O_RDONLY);
    struct stat seen;
    if (fd < 0 || fstat(fd, &seen) != 0)
        return bytes;
    bytes.resize(static_cast<std::size_t>(seen.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    close(fd);
    return bytes;
}

struct Picture {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> rgba;
};

// Uses libpng's simplified API: begin_read parses the header, then the format is set to RGBA so
// finish_read converts any PNG to four bytes a pixel. Returns false when either step fails.
bool decodePng(const std::vector<unsigned char>& bytes, Picture& picture)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return false;
    png.format = PNG_FORMAT_RGBA;
    picture.width = png.width;
    picture.height = png.height;
    picture.rgba.resize(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means rows packed at width times four bytes, which matches the size
    // PNG_IMAGE_SIZE gave.
    return png_image_finish_read(&png, nullptr, picture.rgba.data(), 0, nullptr) != 0;
}

bool decodeJpeg(const std::vector<unsigned char>& bytes, Picture& picture)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    // JCS_EXT_RGBA is a libjpeg-turbo colour space, so the decoder writes the same four-byte
    // layout as the PNG path.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    picture.width = info.output_width;
    picture.height = info.output_height;
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
    // Row pointers into the one buffer; jpeg_read_scanlines may return fewer rows than asked for,
    // hence the loop that restarts from output_scanline.
    std::vector<JSAMPROW> rows(picture.height);
    for (unsigned y = 0; y < picture.height; ++y)
        rows[y] = &picture.rgba[static_cast<std::size_t>(y) * picture.width * 4];
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, &rows[info.output_scanline], info.output_height - info.output_scanline);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    // Each failure gets its own exit status: 2 for missing arguments, 3 for a record not found, 4
    // for a file not writable, 5 for a picture not decodable and 7 for no window or context.
    if (argc < 4)
        return 2;
    const std::vector<unsigned char> package = readWhole(argv[1]);
    // A record is the marker <image> followed at once by its name; memmem finds the first such
    // place, and the picture's bytes start right after the name.
    const std::string opener = std::string("<image>") + argv[2];
    const auto* begin = static_cast<const unsigned char*>(
        memmem(package.data(), package.size(), opener.data(), opener.size()));
    if (begin == nullptr)
        return 3;
    begin += opener.size();
    const unsigned char* end = package.data() + package.size() - 5;   // the last "<end>"
    const std::string file = std::string(argv[3]) + "/" + argv[2];
    {
        FILE* out = std::fopen(file.c_str(), "wb");
        if (out == nullptr)
            return 4;
        // Written out and read back, so the work measured includes a round trip through a file.
        std::fwrite(begin, 1, static_cast<std::size_t>(end - begin), out);
        std::fclose(out);
    }
    const std::vector<unsigned char> bytes = readWhole(file);

    Picture picture;
    // JPEG data starts with the bytes FF D8; everything else goes to the PNG decoder.
    const bool jpeg = bytes.size() > 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
    if (!(jpeg ? decodeJpeg(bytes, picture) : decodePng(bytes, picture)))
        return 5;

    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow(" ", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (window == nullptr || context == nullptr)
        return 7;
    int width = 0;
    int height = 0;
    // The window is desktop fullscreen, so the drawable size can differ from the 1024 by 768 asked
    // for; the viewport takes the real size.
    SDL_GL_GetDrawableSize(window, &width, &height);
    glViewport(0, 0, width, height);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Without mipmaps, the default minification filter would leave the texture incomplete, so both
    // filters are set to GL_NEAREST.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(picture.width), static_cast<GLsizei>(picture.height),
                 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    glEnable(GL_TEXTURE_2D);
    glClear(GL_COLOR_BUFFER_BIT);
    // A strip of two triangles fills clip space; texture row 0, the decoded image's top row, maps
    // to y 1, the top of the window.
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0, 0); glVertex2f(-1, 1);
    glTexCoord2f(1, 0); glVertex2f(1, 1);
    glTexCoord2f(0, 1); glVertex2f(-1, -1);
    glTexCoord2f(1, 1); glVertex2f(1, -1);
    glEnd();
    SDL_GL_SwapWindow(window);
    // The extracted file is deleted once the texture holds the pixels.
    unlink(file.c_str());

    SDL_Event event;
    // Blocks on events until a quit arrives, keeping the picture on screen.
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
