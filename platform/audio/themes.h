#pragma once
// The game's music: a menu theme and a race theme for each environment, each a loop the
// sequencer renders from its song. A music clip's name, or the theme its source asks for,
// says which one plays.
#include <string_view>
#include <vector>

#include "platform/audio/sequencer.h"

namespace audio {

enum class Theme { menu, london, shanghai, cape_town, winter, desert };
inline constexpr Theme kAllThemes[] = {Theme::menu,      Theme::london, Theme::shanghai,
                                       Theme::cape_town, Theme::winter, Theme::desert};

// By the words in it ("london", "snow", "dune"...); anything else is the menu theme.
Theme theme_for(std::string_view name);
const char* theme_name(Theme t);

const Song& song_of(Theme t);
// The theme's loop, mono: its last sample runs into its first.
std::vector<float> render_theme(Theme t, int rate);

}  // namespace audio
