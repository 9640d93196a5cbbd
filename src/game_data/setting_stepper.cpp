#include "game_data/setting_stepper.hpp"

#include <array>

namespace zelk::player_settings {

namespace {

using enum VolumeEffect;
constexpr std::array<VolumeRule, 9> volume_rules{{
    {MasterVolume},         // General
    {ApplyWhenChanged},     // MenuMusic
    {SecondWord},           // RaceMusic
    {MenuSound, 128, 128},  // RaceEffects
    {SpeakAndWait},         // MenuVoices
    {MenuSound, 32, 16},    // CodriverVoice: its value in the menus' store
    {MenuSound, 64, 64},    // Engine: as the co-driver voice
    {MenuSound, 1, 1},      // MenuEffects
    {Nothing},              // Film: a process-wide value
}};
static_assert(volume_rules.size() == static_cast<std::size_t>(VolumeKind::Film) + 1);

}  // namespace

VolumeRule volume_rule(VolumeKind kind) { return volume_rules[static_cast<std::size_t>(kind)]; }

}  // namespace zelk::player_settings
