#pragma once
// The interface's typeface: one bold sans-serif rasterised once into an atlas at a large size
// and scaled (with mipmaps) to whatever size a label asks for.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace render {

struct Glyph {
  int x = 0, y = 0, width = 0, height = 0;  // in the atlas
  float left = 0, top = 0;                  // bitmap offset from the pen on the baseline, y up
  float advance = 0;
};

class Font {
 public:
  static constexpr int kAtlasSize = 1024;
  static constexpr int kPixelSize = 56;

  // Null, with the reason, when no font file can be read; the interface then has no text.
  static std::unique_ptr<Font> load(std::string* error);

  // The glyph for a code point, or the one for '?' when the atlas lacks it.
  const Glyph& glyph(char32_t c) const;
  float ascent() const { return ascent_; }
  float line_height() const { return line_height_; }
  // Widest line of the text, at kPixelSize.
  float measure(std::string_view utf8) const;
  const std::vector<std::uint8_t>& atlas() const { return atlas_; }
  // A solid block in the atlas: flat rectangles sample it, so text and shapes share one draw.
  int solid_x() const { return 1; }
  int solid_y() const { return 1; }

 private:
  std::vector<std::uint8_t> atlas_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  float ascent_ = 0, line_height_ = 0;
};

// Code points of a UTF-8 string; bytes that are not UTF-8 stand for themselves (Latin-1).
std::u32string decode_utf8(std::string_view s);

// The font file the set-up script installs, or empty.
std::string find_font_file();

}  // namespace render
