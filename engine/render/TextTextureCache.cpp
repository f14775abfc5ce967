#include "engine/render/TextTextureCache.h"

#include <algorithm>

namespace engine {
namespace {

// Frames a text texture may go undrawn before it is released.
constexpr int64_t kTextIdleFrames = 120;
constexpr int64_t kColourSettleFrames = 60;
// A text changed twice within this many frames is taken for one that keeps changing.
constexpr int64_t kChangingFrames = 30;

// The code point starting at `at`, moving `at` past it; a malformed sequence gives U+FFFD and moves one byte.
uint32_t NextCodePoint(std::string_view s, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  const uint8_t lead = byte(at);
  const int extra = lead < 0x80           ? 0
                    : (lead >> 5) == 0x6  ? 1
                    : (lead >> 4) == 0xe  ? 2
                    : (lead >> 3) == 0x1e ? 3
                                          : -1;
  if (extra < 0 || at + extra >= s.size()) {
    ++at;
    return 0xfffd;
  }
  uint32_t code = extra == 0 ? lead : lead & (0x3f >> extra);
  for (int i = 1; i <= extra; ++i) {
    if ((byte(at + i) & 0xc0) != 0x80) {
      ++at;
      return 0xfffd;
    }
    code = code << 6 | (byte(at + i) & 0x3f);
  }
  at += extra + 1;
  return code;
}

}  // namespace

TextTextureCache::TextTextureCache(RenderBackend& backend) : backend_(backend) {}

TextTextureCache::Look TextTextureCache::Prepare(const DrawItem& item, int pixel_size, int wrap) {
  const TextCache* cache = item.text_cache;
  const int handle = cache->handle;
  const bool owned = handle >= 0 && handle < static_cast<int>(texts_.size()) && texts_[handle].owner == cache;
  // Texts are rasterised white and tinted when drawn, until their colour has stayed the same for
  // kColourSettleFrames: then in that colour, as untinted text is far cheaper to blit in software. A
  // colour that keeps changing (an animation) never settles and costs no rasterisation.
  const Color rgb{item.color.r, item.color.g, item.color.b, 1}, white{1, 1, 1, 1};
  bool settled = false;
  if (owned) {
    TextSlot& seen = texts_[handle];
    if (!(seen.seen == rgb)) seen.seen = rgb, seen.seen_since = frames_drawn_;
    settled = frames_drawn_ - seen.seen_since >= kColourSettleFrames;
    // A text that changes again soon after changing (a timer, a counter) is put together from cached
    // glyphs from then on, so that it is never rasterised whole again.
    if (seen.text != item.text) {
      if (frames_drawn_ - seen.changed_at <= kChangingFrames) seen.changing = true;
      seen.changed_at = frames_drawn_;
    }
  }
  const Color want = settled || (owned && texts_[handle].colour == rgb) ? rgb : white;
  const Color tint = want == rgb ? Color{1, 1, 1, item.color.a} : item.color;
  if (owned && texts_[handle].changing) {
    float left = 0, width = 0, height = 0;
    if (LayOutGlyphs(item.text, pixel_size, want, left, width, height) &&
        (wrap == 0 || width <= static_cast<float>(wrap))) {
      TextSlot& s = texts_[handle];
      if (s.texture.id >= 0) backend_.FreeTexture(s.texture.id);
      s.texture = {};
      s.text = item.text;
      s.colour = want;
      s.last_used = frames_drawn_;
      cache->text = item.text;
      cache->size = item.font_size;
      cache->color = item.color;
      return {-1, true, left, width, height, tint};
    }
  }
  if (!owned || !(texts_[handle].colour == want) || texts_[handle].text != item.text ||
      texts_[handle].pixel_size != pixel_size || texts_[handle].wrap_width != wrap ||
      texts_[handle].align != item.align_h || texts_[handle].texture.id < 0) {
    int slot = handle;
    if (owned) {
      backend_.FreeTexture(texts_[slot].texture.id);
    } else if (!free_texts_.empty()) {
      slot = free_texts_.back();
      free_texts_.pop_back();
    } else {
      slot = static_cast<int>(texts_.size());
      texts_.emplace_back();
    }
    TextSlot& s = texts_[slot];
    if (!owned) {
      s = {};
      s.seen = rgb;
      s.seen_since = frames_drawn_;
    }
    s.owner = cache;
    s.text = item.text;
    s.pixel_size = pixel_size;
    s.wrap_width = wrap;
    s.align = item.align_h;
    s.colour = want;
    s.texture = backend_.RenderText(item.text, pixel_size, wrap, item.align_h, want);
    ++rasterisations_;
    cache->handle = slot;
    cache->text = item.text;
    cache->size = item.font_size;
  }
  TextSlot& s = texts_[cache->handle];
  s.last_used = frames_drawn_;
  cache->color = item.color;
  if (s.texture.id < 0) return {};
  return {s.texture.id, false, 0, static_cast<float>(s.texture.width), static_cast<float>(s.texture.height),
          tint};
}

bool TextTextureCache::LayOutGlyphs(std::string_view utf8, int pixel_size, Color colour, float& left,
                                    float& width, float& height) {
  GlyphSet* set = nullptr;
  for (GlyphSet& g : glyph_sets_)
    if (g.pixel_size == pixel_size && g.colour == colour) set = &g;
  if (!set) {
    set = &glyph_sets_.emplace_back();
    set->pixel_size = pixel_size;
    set->colour = colour;
  }
  set->last_used = frames_drawn_;
  placed_.clear();
  int pen = 0, low = 0, high = 0;
  uint32_t previous = 0;
  for (size_t at = 0; at < utf8.size();) {
    const uint32_t code = NextCodePoint(utf8, at);
    if (code == '\n' || code == '\r') return false;
    if (previous) pen += backend_.Kerning(previous, code, pixel_size);
    previous = code;
    const GlyphInfo* glyph = nullptr;
    if (code < set->ascii.size()) {
      if (!set->ascii_made[code]) {
        set->ascii[code] = backend_.RenderGlyph(code, pixel_size, colour);
        set->ascii_made[code] = true;
        ++rasterisations_;
      }
      glyph = &set->ascii[code];
    } else {
      auto it = set->others.find(code);
      if (it == set->others.end()) {
        it = set->others.emplace(code, backend_.RenderGlyph(code, pixel_size, colour)).first;
        ++rasterisations_;
      }
      glyph = &it->second;
    }
    if (glyph->texture.id < 0) return false;
    placed_.push_back({glyph, static_cast<float>(pen)});
    low = std::min(low, pen + glyph->left);
    high = std::max(high, pen + glyph->right);
    pen += glyph->advance;
    height = static_cast<float>(glyph->texture.height);
  }
  // As a line rasterised whole: from the leftmost ink or the pen's start to the rightmost ink or its end.
  left = static_cast<float>(low);
  width = static_cast<float>(std::max(high, pen) - low);
  return !placed_.empty();
}

void TextTextureCache::FreeGlyphs(const GlyphSet& set) {
  for (size_t c = 0; c < set.ascii.size(); ++c)
    if (set.ascii_made[c]) backend_.FreeTexture(set.ascii[c].texture.id);
  for (const auto& [code, glyph] : set.others) backend_.FreeTexture(glyph.texture.id);
}

void TextTextureCache::Evict() {
  for (size_t i = 0; i < texts_.size(); ++i)
    if (texts_[i].owner && frames_drawn_ - texts_[i].last_used > kTextIdleFrames) {
      backend_.FreeTexture(texts_[i].texture.id);
      texts_[i] = {};
      free_texts_.push_back(static_cast<int>(i));
    }
  for (size_t i = glyph_sets_.size(); i-- > 0;)
    if (frames_drawn_ - glyph_sets_[i].last_used > kTextIdleFrames) {
      FreeGlyphs(glyph_sets_[i]);
      glyph_sets_.erase(glyph_sets_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void TextTextureCache::EndFrame() {
  ++frames_drawn_;
  if (frames_drawn_ % 60 == 0) Evict();
}

void TextTextureCache::SceneUnloading() {
  for (size_t i = 0; i < texts_.size(); ++i)
    if (texts_[i].owner) {
      backend_.FreeTexture(texts_[i].texture.id);
      texts_[i] = {};
      free_texts_.push_back(static_cast<int>(i));
    }
}

void TextTextureCache::Drop() {
  for (auto& slot : texts_)
    if (slot.owner) backend_.FreeTexture(slot.texture.id);
  texts_.clear();
  free_texts_.clear();
  for (const GlyphSet& set : glyph_sets_) FreeGlyphs(set);
  glyph_sets_.clear();
}

void TextTextureCache::Forget() {
  for (size_t i = 0; i < texts_.size(); ++i)
    if (texts_[i].owner) {
      texts_[i] = {};
      free_texts_.push_back(static_cast<int>(i));
    }
  glyph_sets_.clear();
}

}  // namespace engine
