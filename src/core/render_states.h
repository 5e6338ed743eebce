// Translucent drawing: render state 7 (shading) set to 2 and render state 12
// (vertex alpha) set to 1, both read first and put back afterwards.
#pragma once

#include <cstdint>

#include "host/sprites.h"

namespace core {

class TranslucentDrawing {
 public:
  static constexpr int kShadeMode = 7;
  static constexpr int kVertexAlpha = 12;

  TranslucentDrawing()
      : shadeMode_(host::RenderStateGet(kShadeMode)), vertexAlpha_(host::RenderStateGet(kVertexAlpha)) {
    host::RenderStateSet(kShadeMode, 2);
    host::RenderStateSet(kVertexAlpha, 1);
  }
  ~TranslucentDrawing() {
    host::RenderStateSet(kShadeMode, shadeMode_);
    host::RenderStateSet(kVertexAlpha, vertexAlpha_);
  }
  TranslucentDrawing(const TranslucentDrawing&) = delete;
  TranslucentDrawing& operator=(const TranslucentDrawing&) = delete;

 private:
  std::uintptr_t shadeMode_;
  std::uintptr_t vertexAlpha_;
};

}  // namespace core
