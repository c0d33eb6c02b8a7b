#pragma once
// What a renderer backend keeps on the GPU for a mesh or texture (buffers, a texture name). The
// resource owns it, so the GPU copy dies with the data it mirrors; the backend derives from this
// class and compares revisions to know when to upload again.

namespace engine {

class GpuData {
 public:
  virtual ~GpuData() = default;
};

}  // namespace engine
