#pragma once
// A vertex buffer of the one layout the player draws: position, diffuse colour, one
// pair of texture coordinates (24 bytes). Written under a lock, as the renderer expects.

#include <cstdint>
#include <vector>

namespace platform {

struct QuadVertex {
    float x = 0;
    float y = 0;
    float z = 0;
    std::uint32_t diffuse = 0xFFFFFFFF;   // ARGB
    float u = 0;
    float v = 0;
};
static_assert(sizeof(QuadVertex) == 24);

class VertexBuffer {
public:
    explicit VertexBuffer(std::size_t count) : vertices_(count) {}

    // The vertices to write, or nullptr when the buffer is already locked.
    QuadVertex* lock();
    void unlock();
    bool locked() const { return locked_; }

    std::size_t size() const { return vertices_.size(); }
    const QuadVertex* data() const { return vertices_.data(); }

private:
    std::vector<QuadVertex> vertices_;
    bool locked_ = false;
};

} // namespace platform
