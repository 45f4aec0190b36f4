/*
 * lock() hands the vertices out once until unlock(); a second lock gets nullptr.
 */
#include "platform/device/vertex_buffer.h"

namespace platform {

QuadVertex* VertexBuffer::lock()
{
    if (locked_)
        return nullptr;
    locked_ = true;
    return vertices_.data();
}

void VertexBuffer::unlock()
{
    locked_ = false;
}

} // namespace platform
