// The renderer's text textures, one slot per TextCache that draws (a Text, an InputField), and glyphs
// per size and colour for texts that keep changing. A text is rasterised whole and kept while it stays
// the same; a text that changes again soon after changing (a timer, a counter) is put together from its
// glyphs from then on, laid out along one line as a whole-string rasterisation would place them. Texts
// are rasterised white and tinted when drawn until their colour settles, then in that colour, as
// untinted text is far cheaper to blit in software. Assumes UTF-8 text and one back end for the cache's
// life: when the back end loses its textures the owner calls Forget.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class TextTextureCache {
 public:
  struct PlacedGlyph {
    const GlyphInfo* glyph;
    float pen;  // from the line's start
  };
  /// What a text is drawn from this frame: its whole texture, or the glyphs in Glyphs().
  struct Look {
    int texture = -1;  // the whole text; -1 when drawn from glyphs or not drawn at all
    bool from_glyphs = false;
    float left = 0;  // from glyphs: where the line starts, from the pen's start
    float width = 0, height = 0;
    Color tint;  // the colour to draw with
  };

  explicit TextTextureCache(RenderBackend& backend);

  /// Makes what `item` (a text with a TextCache) is drawn from at `pixel_size`, wrapped at `wrap` pixels
  /// (0: only at newlines), rasterising only what changed.
  Look Prepare(const DrawItem& item, int pixel_size, int wrap);
  /// The glyphs of the last Prepare that gave `from_glyphs`.
  const std::vector<PlacedGlyph>& Glyphs() const { return placed_; }
  /// Counts a frame drawn; now and then frees the texts and glyphs that went undrawn for long.
  void EndFrame();
  /// Frees every text of the ending scene; persistent ones are rasterised again on their next draw.
  void SceneUnloading();
  /// Frees every text and glyph texture.
  void Drop();
  /// The back end lost every texture: forgets them without freeing.
  void Forget();
  /// How many times a text or glyph was rasterised since the cache started.
  int Rasterisations() const { return rasterisations_; }

 private:
  struct TextSlot {
    const TextCache* owner = nullptr;
    std::string text;
    int pixel_size = 0;
    int wrap_width = 0;
    TextAlign align = TextAlign::kCenter;
    Color colour{1, 1, 1, 1};  // rasterised in this colour (alpha aside); white is tinted when drawn
    Color seen{1, 1, 1, 1};    // the text's colour lately, and since which frame
    int64_t seen_since = 0;
    TextureInfo texture;  // none while the text is put together from glyphs
    int64_t last_used = 0;
    int64_t changed_at = std::numeric_limits<int64_t>::min() / 2;  // the frame the text last changed
    bool changing = false;  // changed again soon after a change: drawn from glyphs
  };
  // Glyphs of one size and colour, rasterised as first drawn.
  struct GlyphSet {
    int pixel_size = 0;
    Color colour;
    std::array<GlyphInfo, 128> ascii;
    std::bitset<128> ascii_made;
    std::map<uint32_t, GlyphInfo> others;
    int64_t last_used = 0;
  };

  /// Fills placed_ with the glyphs of a one-line text, kerned as the font pairs them, and gives the
  /// extent a whole-string rasterisation would have (`left`: where it starts, from the pen's start);
  /// false for a line break or a missing glyph.
  bool LayOutGlyphs(std::string_view utf8, int pixel_size, Color colour, float& left, float& width,
                    float& height);
  void Evict();
  void FreeGlyphs(const GlyphSet& set);

  RenderBackend& backend_;
  std::vector<TextSlot> texts_;
  std::vector<int> free_texts_;
  std::vector<GlyphSet> glyph_sets_;
  std::vector<PlacedGlyph> placed_;
  int64_t frames_drawn_ = 0;
  int rasterisations_ = 0;
};

}  // namespace engine
