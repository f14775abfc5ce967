#include "engine/render/SkippingBackend.h"

#include <algorithm>

namespace engine {
namespace {

bool SameVertex(const RenderVertex& p, const RenderVertex& q) {
  return p.x == q.x && p.y == q.y && p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a && p.u == q.u &&
         p.v == q.v;
}

}  // namespace

void SkippingBackend::Frame::Clear() {
  commands.clear();
  vertices.clear();
  indices.clear();
  rects.clear();
}

bool SkippingBackend::Frame::SameAs(const Frame& o) const {
  return textures == o.textures && commands == o.commands && indices == o.indices && rects == o.rects &&
         std::equal(vertices.begin(), vertices.end(), o.vertices.begin(), o.vertices.end(), SameVertex);
}

SkippingBackend::SkippingBackend(std::unique_ptr<RenderBackend> inner) : inner_(std::move(inner)) {}

Vec2 SkippingBackend::BeginFrame(int width, int height, Color clear) {
  recording_.Clear();
  replayed_ = false;
  Command c;
  c.op = Op::kBegin;
  c.w = static_cast<float>(width);
  c.h = static_cast<float>(height);
  c.r = clear.r, c.g = clear.g, c.b = clear.b, c.a = clear.a;
  recording_.commands.push_back(c);
  const Vec2 size = inner_->OutputSize(width, height);
  recording_.commands.back().x = size.x;  // a window drawn at a new size is a new frame
  recording_.commands.back().y = size.y;
  return size;
}

void SkippingBackend::SetClip(const Rect* clip) {
  Command c;
  c.op = clip ? Op::kClip : Op::kNoClip;
  if (clip) c.x = clip->x, c.y = clip->y, c.w = clip->w, c.h = clip->h;
  recording_.commands.push_back(c);
}

void SkippingBackend::DrawTriangles(int texture, const RenderVertex* vertices, int vertex_count,
                                    const int* indices, int index_count) {
  Command c;
  c.op = Op::kTriangles;
  c.texture = texture;
  c.first = static_cast<int>(recording_.vertices.size());
  c.count = vertex_count;
  c.first_index = static_cast<int>(recording_.indices.size());
  c.index_count = index_count;
  recording_.vertices.insert(recording_.vertices.end(), vertices, vertices + vertex_count);
  recording_.indices.insert(recording_.indices.end(), indices, indices + index_count);
  recording_.commands.push_back(c);
}

void SkippingBackend::RecordRect(Op op, int texture, const Rect& rect, const Rect& uv, bool flip_x,
                                 bool flip_y, float degrees, const RenderVertex& colour) {
  Command c;
  c.op = op;
  c.texture = texture;
  c.x = rect.x, c.y = rect.y, c.w = rect.w, c.h = rect.h;
  c.u = uv.x, c.v = uv.y, c.uw = uv.w, c.vh = uv.h;
  c.degrees = degrees;
  c.flip_x = flip_x;
  c.flip_y = flip_y;
  c.cr = colour.r, c.cg = colour.g, c.cb = colour.b, c.ca = colour.a;
  recording_.commands.push_back(c);
}

void SkippingBackend::DrawRect(int texture, const Rect& rect, const Rect& uv, bool flip_x, bool flip_y,
                               const RenderVertex& colour) {
  RecordRect(Op::kRect, texture, rect, uv, flip_x, flip_y, 0, colour);
}

void SkippingBackend::DrawTurnedRect(int texture, const Rect& rect, const Rect& uv, bool flip_x, bool flip_y,
                                     float degrees, const RenderVertex& colour) {
  RecordRect(Op::kTurnedRect, texture, rect, uv, flip_x, flip_y, degrees, colour);
}

void SkippingBackend::FillRects(const Rect* rects, int count, const RenderVertex& colour) {
  Command c;
  c.op = Op::kFillRects;
  c.first = static_cast<int>(recording_.rects.size());
  c.count = count;
  c.cr = colour.r, c.cg = colour.g, c.cb = colour.b, c.ca = colour.a;
  recording_.rects.insert(recording_.rects.end(), rects, rects + count);
  recording_.commands.push_back(c);
}

void SkippingBackend::Replay() {
  if (replayed_) return;
  replayed_ = true;
  for (const Command& c : recording_.commands) {
    switch (c.op) {
      case Op::kBegin:
        inner_->BeginFrame(static_cast<int>(c.w), static_cast<int>(c.h), Color{c.r, c.g, c.b, c.a});
        break;
      case Op::kClip: {
        const Rect clip{c.x, c.y, c.w, c.h};
        inner_->SetClip(&clip);
        break;
      }
      case Op::kNoClip:
        inner_->SetClip(nullptr);
        break;
      case Op::kTriangles: {
        // Indices are relative to the call's own vertices, as they were given.
        inner_->DrawTriangles(c.texture, recording_.vertices.data() + c.first, c.count,
                              recording_.indices.data() + c.first_index, c.index_count);
        break;
      }
      case Op::kRect:
      case Op::kTurnedRect:
      case Op::kFillRects: {
        RenderVertex colour;
        colour.r = c.cr, colour.g = c.cg, colour.b = c.cb, colour.a = c.ca;
        if (c.op == Op::kFillRects)
          inner_->FillRects(recording_.rects.data() + c.first, c.count, colour);
        else if (c.op == Op::kTurnedRect)
          inner_->DrawTurnedRect(c.texture, {c.x, c.y, c.w, c.h}, {c.u, c.v, c.uw, c.vh}, c.flip_x, c.flip_y,
                                 c.degrees, colour);
        else
          inner_->DrawRect(c.texture, {c.x, c.y, c.w, c.h}, {c.u, c.v, c.uw, c.vh}, c.flip_x, c.flip_y,
                           colour);
        break;
      }
    }
  }
}

void SkippingBackend::Present() {
  recording_.textures = texture_changes_;
  skipped_ = !force_redraw_ && !replayed_ && has_shown_ && recording_.SameAs(shown_);
  if (skipped_) return;
  Replay();
  inner_->Present();
  force_redraw_ = false;
  has_shown_ = true;
  std::swap(shown_, recording_);
  replayed_ = true;  // the swapped-in buffer is stale; nothing is left to replay this frame
}

bool SkippingBackend::SavePng(const std::string& path) {
  Replay();
  return inner_->SavePng(path);
}

bool SkippingBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  Replay();
  return inner_->ReadPixels(rgba, width, height);
}

bool SkippingBackend::ImageSize(const std::string& file, int& width, int& height) {
  return inner_->ImageSize(file, width, height);
}

TextureInfo SkippingBackend::LoadImage(const std::string& file, float scale) {
  ++texture_changes_;
  return inner_->LoadImage(file, scale);
}

bool SkippingBackend::ComposeLayer(const LayerStamp* stamps, int count, LayerPicture& out) {
  ++texture_changes_;
  return inner_->ComposeLayer(stamps, count, out);
}

TextureInfo SkippingBackend::RenderText(std::string_view utf8, int pixel_size, int wrap_width,
                                        TextAlign align, Color colour) {
  ++texture_changes_;
  return inner_->RenderText(utf8, pixel_size, wrap_width, align, colour);
}

GlyphInfo SkippingBackend::RenderGlyph(uint32_t code_point, int pixel_size, Color colour) {
  ++texture_changes_;
  return inner_->RenderGlyph(code_point, pixel_size, colour);
}

int SkippingBackend::Kerning(uint32_t previous, uint32_t next, int pixel_size) {
  return inner_->Kerning(previous, next, pixel_size);
}

void SkippingBackend::FreeTexture(int id) {
  ++texture_changes_;
  inner_->FreeTexture(id);
}

}  // namespace engine
