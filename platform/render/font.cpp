/*
 * Renders a typeface's glyphs with FreeType into one 8-bit atlas and measures text from their
 * advances. load() opens the file find_font_file() reports, packs the code points of wanted() row
 * by row and records where each one landed. Afterwards the font is only read: glyph() looks up a
 * code point, and measure() adds up advances over what decode_utf8() yields. FreeType itself is
 * needed only while load() runs.
 */
#include "platform/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>

namespace render {

namespace {

// Where the margin between glyphs keeps mipmaps from bleeding one into the next.
constexpr int kPad = 4;
constexpr int kSolid = 6;  // the solid block's side, top left of the atlas

std::vector<char32_t> wanted() {
  std::vector<char32_t> cps;
  // This range holds '?', the fallback of glyph(), and goes first so that it is placed before the
  // atlas could fill up.
  for (char32_t c = 32; c < 127; ++c) cps.push_back(c);
  for (char32_t c = 160; c < 256; ++c) cps.push_back(c);
  for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190, 0x2192})
    cps.push_back(c);
  return cps;
}

}  // namespace

std::string find_font_file() {
  for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
    // With an error code, a path that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return {};
}

std::u32string decode_utf8(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (b >= 0xF8) extra = 0;
    // The mask keeps the lead byte's payload, 5, 4 or 3 bits for 1, 2 or 3 extra bytes. E2 82 AC
    // gives 2, then 0x82, then 0x20AC, the euro sign.
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    bool ok = i + extra < s.size() || extra == 0;
    for (int k = 1; ok && k <= extra; ++k) {
      auto n = static_cast<unsigned char>(s[i + k]);
      if ((n & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (n & 0x3F);
    }
    // A truncated or broken sequence consumes one byte only, so decoding resumes at the very next
    // byte.
    if (!ok) {
      out.push_back(b);
      i += 1;
    } else {
      out.push_back(c);
      i += 1 + extra;
    }
  }
  return out;
}

std::unique_ptr<Font> Font::load(std::string* error) {
  std::string path = find_font_file();
  if (path.empty()) {
    *error = "no DejaVu Sans font file (tools/setup installs fonts-dejavu-core)";
    return nullptr;
  }
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib)) {
    *error = "FreeType did not start";
    return nullptr;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path.c_str(), 0, &face)) {
    FT_Done_FreeType(lib);
    *error = "cannot read the font " + path;
    return nullptr;
  }
  FT_Set_Pixel_Sizes(face, 0, kPixelSize);

  auto font = std::unique_ptr<Font>(new Font);
  font->atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  for (int y = 0; y < kSolid; ++y)
    for (int x = 0; x < kSolid; ++x) font->atlas_[y * kAtlasSize + x] = 255;
  // FreeType gives these metrics in 1/64 pixel: 3584 would be 56 pixels.
  font->ascent_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
  font->line_height_ = static_cast<float>(face->size->metrics.height) / 64.0f;

  // The first row starts right of the solid block and counts as at least its height, so the second
  // row clears the block too.
  int pen_x = kSolid + kPad, pen_y = kPad, row_height = kSolid;
  for (char32_t cp : wanted()) {
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER)) continue;
    const FT_GlyphSlot g = face->glyph;
    int w = static_cast<int>(g->bitmap.width), h = static_cast<int>(g->bitmap.rows);
    if (pen_x + w + kPad > kAtlasSize) {
      pen_x = kPad;
      pen_y += row_height + kPad;
      row_height = 0;
    }
    // Once a glyph does not fit below, packing stops, and the remaining code points draw as '?'.
    if (pen_y + h + kPad > kAtlasSize) break;
    for (int y = 0; y < h; ++y)
      std::copy_n(g->bitmap.buffer + y * g->bitmap.pitch, w,
                  font->atlas_.begin() + (pen_y + y) * kAtlasSize + pen_x);
    font->glyphs_[cp] = {pen_x,
                         pen_y,
                         w,
                         h,
                         static_cast<float>(g->bitmap_left),
                         static_cast<float>(g->bitmap_top),
                         static_cast<float>(g->advance.x) / 64.0f};
    pen_x += w + kPad;
    row_height = std::max(row_height, h);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return font;
}

const Glyph& Font::glyph(char32_t c) const {
  auto it = glyphs_.find(c);
  if (it != glyphs_.end()) return it->second;
  // Static because a reference is returned; it has no size and no advance.
  static const Glyph kNone;
  auto q = glyphs_.find(U'?');
  return q != glyphs_.end() ? q->second : kNone;
}

float Font::measure(std::string_view utf8) const {
  float widest = 0, line = 0;
  for (char32_t c : decode_utf8(utf8)) {
    if (c == U'\n') {
      widest = std::max(widest, line);
      line = 0;
      continue;
    }
    line += glyph(c).advance;
  }
  // The last line has no newline to close it, so it is compared here.
  return std::max(widest, line);
}

}  // namespace render
