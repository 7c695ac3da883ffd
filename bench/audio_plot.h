#pragma once
// A recording drawn as a picture: its waveform along the top, and under it how loud each
// frequency is over time (30 Hz to 8 kHz up a log scale, dark for quiet to yellow for loud).
// A frequency track (what an engine was asked to play) is drawn as a white line over the
// spectrum, and moments to mark (a camera switch) as green lines down the whole picture.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/render/image.h"

namespace bench_plot {

struct Rgb {
  int r, g, b;
};

inline void put(render::Image& im, int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= im.width || y >= im.height) return;
  auto* p = &im.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(im.width) +
                      static_cast<std::size_t>(x)) *
                     4];
  p[0] = static_cast<std::uint8_t>(c.r);
  p[1] = static_cast<std::uint8_t>(c.g);
  p[2] = static_cast<std::uint8_t>(c.b);
  p[3] = 255;
}

// 0 (quiet) to 1 (loud): black, violet, red, orange, yellow.
inline Rgb heat(double v) {
  v = std::clamp(v, 0.0, 1.0);
  const Rgb stops[5] = {{8, 8, 16}, {70, 20, 110}, {190, 40, 60}, {245, 140, 30}, {255, 240, 150}};
  const double at = v * 4;
  const int i = std::min(3, static_cast<int>(at));
  const double f = at - i;
  auto mix = [&](int a, int b) { return static_cast<int>(a + (b - a) * f); };
  return {mix(stops[i].r, stops[i + 1].r), mix(stops[i].g, stops[i + 1].g), mix(stops[i].b, stops[i + 1].b)};
}

// `track` holds (seconds, Hz) pairs; `marks` seconds.
inline render::Image plot_recording(const std::vector<float>& interleaved, int channels, int rate,
                                    const std::vector<std::pair<double, double>>& track,
                                    const std::vector<double>& marks, int width = 1200, int height = 600) {
  render::Image im;
  im.width = width;
  im.height = height;
  im.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) put(im, x, y, {16, 18, 24});
  const int ch = std::max(channels, 1);
  std::vector<float> mono(interleaved.size() / static_cast<std::size_t>(ch));
  for (std::size_t i = 0; i < mono.size(); ++i) {
    float sum = 0;
    for (int c = 0; c < ch; ++c)
      sum += interleaved[i * static_cast<std::size_t>(ch) + static_cast<std::size_t>(c)];
    mono[i] = sum / static_cast<float>(ch);
  }
  if (mono.empty()) return im;
  const double seconds = static_cast<double>(mono.size()) / rate;
  auto column_of = [&](double t) { return static_cast<int>(t / seconds * width); };

  // The waveform: each column's lowest and highest sample, with full scale and -1 dBFS marked.
  const int wave_h = height / 3, mid = wave_h / 2;
  for (int x = 0; x < width; ++x) put(im, x, mid, {60, 64, 76});
  for (float level : {1.0f, -1.0f, 0.891f, -0.891f})
    for (int x = 0; x < width; x += 3)
      put(im, x, mid - static_cast<int>(level * (mid - 2)),
          std::fabs(level) == 1 ? Rgb{90, 90, 100} : Rgb{150, 50, 50});
  for (int x = 0; x < width; ++x) {
    const std::size_t from = mono.size() * static_cast<std::size_t>(x) / static_cast<std::size_t>(width);
    const std::size_t to =
        std::max(from + 1, mono.size() * static_cast<std::size_t>(x + 1) / static_cast<std::size_t>(width));
    float lo = 0, hi = 0;
    for (std::size_t i = from; i < to && i < mono.size(); ++i)
      lo = std::min(lo, mono[i]), hi = std::max(hi, mono[i]);
    for (int y = mid - static_cast<int>(hi * (mid - 2)); y <= mid - static_cast<int>(lo * (mid - 2)); ++y)
      put(im, x, y, {110, 190, 250});
  }

  // The spectrum: each column a Hann-windowed stretch, each row one frequency (Goertzel).
  const int spec_top = wave_h + 4, spec_h = height - spec_top;
  const double f_low = 30, f_high = 8000;
  auto hz_of_row = [&](int row) {
    return f_low * std::pow(f_high / f_low, static_cast<double>(row) / (spec_h - 1));
  };
  auto y_of_hz = [&](double hz) {
    return height - 1 - static_cast<int>(std::log(hz / f_low) / std::log(f_high / f_low) * (spec_h - 1));
  };
  const std::size_t window = 2048;
  std::vector<double> stretch(window), coeff(static_cast<std::size_t>(spec_h));
  for (int row = 0; row < spec_h; ++row)
    coeff[static_cast<std::size_t>(row)] = 2 * std::cos(6.283185307179586 * hz_of_row(row) / rate);
  for (int x = 0; x < width; ++x) {
    const double centre = (x + 0.5) / width * static_cast<double>(mono.size());
    const long start = static_cast<long>(centre) - static_cast<long>(window / 2);
    for (std::size_t i = 0; i < window; ++i) {
      const long at = start + static_cast<long>(i);
      const double hann = 0.5 - 0.5 * std::cos(6.283185307179586 * static_cast<double>(i) / (window - 1));
      stretch[i] =
          at >= 0 && at < static_cast<long>(mono.size()) ? mono[static_cast<std::size_t>(at)] * hann : 0;
    }
    for (int row = 0; row < spec_h; ++row) {
      const double k = coeff[static_cast<std::size_t>(row)];
      double a = 0, b = 0;
      for (double s : stretch) {
        const double c = s + k * a - b;
        b = a;
        a = c;
      }
      const double amp = std::sqrt(std::max(0.0, a * a + b * b - k * a * b)) / (window / 4.0);
      const double db = 20 * std::log10(amp + 1e-9);
      put(im, x, height - 1 - row, heat((db + 80) / 70));
    }
  }
  for (const auto& [t, hz] : track)
    if (hz >= f_low && hz <= f_high) put(im, column_of(t), y_of_hz(hz), {255, 255, 255});
  for (double t : marks)
    for (int y = 0; y < height; y += 2) put(im, column_of(t), y, {80, 230, 120});
  return im;
}

}  // namespace bench_plot
