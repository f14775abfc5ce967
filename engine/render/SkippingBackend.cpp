/*
 * Records a frame's draw calls as plain commands plus shared vertex, index and rectangle arrays,
 * and decides at Present how much the inner back end must draw: nothing, a few clipped parts or
 * the whole frame. BeginFrame must come first, as it empties the recording and re-arms the replay;
 * a readback before Present forces the replay early. After drawing, the recording and the shown
 * frame swap places, so the next frame is compared with this one.
 */
#include "engine/render/SkippingBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Around each changed draw: filtering and the renderers' own rounding may touch a pixel beyond it.
constexpr float kPartMargin = 2;
// Each part replays every draw of the frame, clipped: beyond this many, the two parts whose joint box
// adds the least area become one.
constexpr size_t kMaxParts = 16;
// Parts covering more of the target than this are drawn as one whole frame.
constexpr float kMaxPartShare = 0.5f;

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

// Only asks the inner back end for its output size; the actual begin is replayed later from the
// first command, which carries the asked size in w and h and the output size in x and y.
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
  // Offsets are taken before the append. With 4 vertices and 6 indices already recorded, this draw
  // gets first 4 and first_index 6, while its index values stay as given.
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

// At most one whole replay per recording: after a readback has drawn it, Present finds the flag
// set and only shows the result.
void SkippingBackend::Replay() {
  if (replayed_) return;
  replayed_ = true;
  ReplayCommands(nullptr);
}

void SkippingBackend::ReplayCommands(const Rect* part) {
  Box inside;
  if (part) inside.Take(part->x, part->y), inside.Take(part->x + part->w, part->y + part->h);
  for (const Command& c : recording_.commands) {
    // Each draw has a cost of its own in a part, however little of it the clip lets through.
    const bool draws = c.op != Op::kBegin && c.op != Op::kClip && c.op != Op::kNoClip;
    // Begin and clip commands are never skipped, since the draws that do touch the part depend on
    // the state they set.
    if (part && draws && !Bounds(recording_, c).Touches(inside)) continue;
    switch (c.op) {
      case Op::kBegin:
        if (part)
          inner_->BeginPart(static_cast<int>(c.w), static_cast<int>(c.h), Color{c.r, c.g, c.b, c.a}, *part);
        else
          inner_->BeginFrame(static_cast<int>(c.w), static_cast<int>(c.h), Color{c.r, c.g, c.b, c.a});
        break;
      case Op::kClip: {
        // Narrowing the frame's own clip to the part keeps draws from spilling over pixels outside
        // it, which must stay as last shown.
        const Rect clip = part ? Intersect({c.x, c.y, c.w, c.h}, *part) : Rect{c.x, c.y, c.w, c.h};
        inner_->SetClip(&clip);
        break;
      }
      case Op::kNoClip:
        // Dropping the clip inside a part falls back to the part itself; for a whole frame `part`
        // is null and clipping ends.
        inner_->SetClip(part);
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

// Commands that draw nothing, and draws without vertices or rectangles, keep the inverted infinite
// box, which touches nothing.
SkippingBackend::Box SkippingBackend::Bounds(const Frame& f, const Command& c) {
  Box box;
  switch (c.op) {
    case Op::kTriangles:
      for (int i = c.first; i < c.first + c.count; ++i) box.Take(f.vertices[i].x, f.vertices[i].y);
      break;
    case Op::kRect:
      box.Take(c.x, c.y), box.Take(c.x + c.w, c.y + c.h);
      break;
    case Op::kTurnedRect: {
      // Half the diagonal reaches every corner at any angle, so the angle itself is not needed: a
      // 30 by 40 rectangle gives 25 around its centre.
      const float reach = std::hypot(c.w, c.h) / 2;
      const Vec2 centre{c.x + c.w / 2, c.y + c.h / 2};
      box.Take(centre.x - reach, centre.y - reach);
      box.Take(centre.x + reach, centre.y + reach);
      break;
    }
    case Op::kFillRects:
      for (int i = c.first; i < c.first + c.count; ++i) {
        const Rect& r = f.rects[i];
        box.Take(r.x, r.y), box.Take(r.x + r.w, r.y + r.h);
      }
      break;
    default:
      break;
  }
  return box;
}

// Pairs the two frames' commands by position, collects old and new boxes of the draws that differ,
// merges them and cuts them to the target. True with no parts means the changes lay outside the
// target.
bool SkippingBackend::FindChangedParts() {
  parts_.clear();
  const Frame& now = recording_;
  const Frame& before = shown_;
  if (now.textures != before.textures || now.commands.size() != before.commands.size() ||
      now.commands.empty() || now.commands.front() != before.commands.front())
    return false;
  std::vector<Box> boxes;
  for (size_t i = 0; i < now.commands.size(); ++i) {
    const Command& a = now.commands[i];
    const Command& b = before.commands[i];
    // Because counts must agree at each step, both frames' offsets advance alike and the data
    // ranges below have equal lengths.
    if (a.op != b.op || a.texture != b.texture || a.count != b.count || a.index_count != b.index_count)
      return false;
    bool same = a == b;
    if (a.op == Op::kClip || a.op == Op::kNoClip) {
      // A changed clip can alter later draws that compare equal, so their boxes would not show the
      // difference.
      if (!same) return false;
      continue;
    }
    // Commands match in sizes, so their data may be compared run for run.
    if (a.op == Op::kTriangles)
      same =
          same &&
          std::equal(now.vertices.begin() + a.first, now.vertices.begin() + a.first + a.count,
                     before.vertices.begin() + b.first, SameVertex) &&
          std::equal(now.indices.begin() + a.first_index, now.indices.begin() + a.first_index + a.index_count,
                     before.indices.begin() + b.first_index);
    else if (a.op == Op::kFillRects)
      same = same && std::equal(now.rects.begin() + a.first, now.rects.begin() + a.first + a.count,
                                before.rects.begin() + b.first);
    if (same) continue;
    // The old box must be repainted to erase the draw and the new one to show it, even when they
    // lie far apart.
    for (Box box : {Bounds(now, a), Bounds(before, b)}) {
      // A changed draw with no finite box, such as a rectangle fill with count 0 and a new colour,
      // falls back to a whole frame.
      if (!(std::isfinite(box.x0) && std::isfinite(box.y0) && std::isfinite(box.x1) && std::isfinite(box.y1)))
        return false;
      box.x0 -= kPartMargin, box.y0 -= kPartMargin, box.x1 += kPartMargin, box.y1 += kPartMargin;
      boxes.push_back(box);
    }
  }
  // Overlapping boxes become one, until none overlap; too many become their bounding box.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < boxes.size() && !merged; ++i)
      for (size_t j = i + 1; j < boxes.size() && !merged; ++j)
        if (boxes[i].Touches(boxes[j])) {
          boxes[i].Take(boxes[j]);
          boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
          // The search restarts after each merge because the grown box may now touch one already
          // passed; it ends since each merge removes a box.
          merged = true;
        }
  }
  while (boxes.size() > kMaxParts) {
    size_t best_i = 0, best_j = 1;
    float best_growth = INFINITY;
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        Box joint = boxes[i];
        joint.Take(boxes[j]);
        const float growth = joint.Area() - boxes[i].Area() - boxes[j].Area();
        if (growth < best_growth) best_growth = growth, best_i = i, best_j = j;
      }
    boxes[best_i].Take(boxes[best_j]);
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(best_j));
  }
  const Command& begin = now.commands.front();
  const Rect target{0, 0, begin.x, begin.y};  // the size drawn at
  float area = 0;
  for (const Box& box : boxes) {
    // Rounds outward to whole pixels: 3.2 to 7.5 becomes 3 to 8, a width of 5.
    const Rect part =
        Intersect({std::floor(box.x0), std::floor(box.y0), std::ceil(box.x1) - std::floor(box.x0),
                   std::ceil(box.y1) - std::floor(box.y0)},
                  target);
    if (part.w <= 0 || part.h <= 0) continue;
    parts_.push_back(part);
    area += part.w * part.h;
  }
  // On a 1280 by 720 target the limit is 460800 pixels; a sum exactly at it still goes by parts.
  if (area <= kMaxPartShare * target.w * target.h) return true;
  parts_.clear();
  return false;
}

void SkippingBackend::Present() {
  // Stamped here rather than at BeginFrame, so texture changes made while the frame was being
  // recorded count too.
  recording_.textures = texture_changes_;
  // Without has_shown_ there is no picture to keep, and after a readback the inner back end has
  // already drawn this frame, so both cases take the full path below.
  skipped_ = !force_redraw_ && !replayed_ && has_shown_ && recording_.SameAs(shown_);
  if (skipped_) {
    parts_.clear();
    return;
  }
  if (!force_redraw_ && !replayed_ && has_shown_ && inner_->KeepsPicture() && FindChangedParts()) {
    // Nothing on the target changed (every change lay outside it): nothing to show.
    skipped_ = parts_.empty();
    for (const Rect& part : parts_) ReplayCommands(&part);
    if (!skipped_) inner_->Present();
    // Swapped even when nothing was shown, so changes outside the target are not found again next
    // time; the old buffers are reused by the next recording.
    std::swap(shown_, recording_);
    replayed_ = true;
    return;
  }
  parts_.clear();
  Replay();
  inner_->Present();
  force_redraw_ = false;
  has_shown_ = true;
  std::swap(shown_, recording_);
  replayed_ = true;  // the swapped-in buffer is stale; nothing is left to replay this frame
}

// The replay comes first because until then the recorded frame exists only as commands. After
// Present it does nothing, and the call goes straight to the inner back end.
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

// Recorded commands hold only texture ids, so the pixels behind an id could change unseen; the
// counter makes the next Present draw the whole frame.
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

// A frame still using the freed id must not pass as unchanged.
void SkippingBackend::FreeTexture(int id) {
  ++texture_changes_;
  inner_->FreeTexture(id);
}

}  // namespace engine
