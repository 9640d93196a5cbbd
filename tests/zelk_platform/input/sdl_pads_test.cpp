// The SDL pads backend over SDL2's virtual devices under the dummy drivers: the pads' lines and
// fields, a pad pulled out and plugged back, the readings, the rumble mixing by a clock of the
// test's own, and haptic devices through a recording port.
#include "zelk/platform/input/sdl_pads.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include "zelk/platform/ffi/sdl_pads.hpp"
#include "zelk/test/program_lines.hpp"

namespace zelk::input {
namespace {

// One send to a pad's motors, with levels from 0 to 65535 and a duration. The defaulted equality
// lets a test compare whole lists of sends, so an extra or missing one fails too.
struct Rumble {
    std::uint16_t low, high;
    std::uint32_t ms;
    friend bool operator==(const Rumble&, const Rumble&) = default;
};

// One call made on the haptic port. The id holds the effect's id, or the percentage for a gain or
// autocentre call; calls without an effect leave it at its defaults.
struct HapticCall {
    std::string what;
    int id = 0;
    HapticEffect effect{};
    friend bool operator==(const HapticCall&, const HapticCall&) = default;
};

// Records the rumble sends (and passes them on to SDL, so the virtual pad hears them) and plays
// a haptic device for the joysticks it is told of.
class RecordingPort : public HapticPort {
  public:
    std::vector<Rumble> rumbles;
    std::vector<HapticCall> calls;
    std::uint32_t haptic_features = 0;  // non-zero: every joystick is haptic with these
    // Ids count up from 0 and are not handed out again after a destroy, so a recorded id points to
    // one creation. A refused creation uses none.
    int next_id = 0;
    bool refuse = false;

    bool is_haptic(SDL_Joystick*) override { return haptic_features != 0; }
    // The backend gets an address as its handle; the port itself never reads through it.
    void* open(SDL_Joystick*) override { return &device_; }
    std::uint32_t features(void*) override { return haptic_features; }
    void close(void*) override { calls.push_back({"close"}); }
    int create(void*, const HapticEffect& effect) override {
        // A refused creation returns before it is recorded, so the list of calls shows effects
        // that were made and not attempts.
        if (refuse) return -1;
        calls.push_back({"create", next_id, effect});
        return next_id++;
    }
    void update(void*, int id, const HapticEffect& effect) override { calls.push_back({"update", id, effect}); }
    void run(void*, int id) override { calls.push_back({"run", id}); }
    void stop(void*, int id) override { calls.push_back({"stop", id}); }
    void stop_all(void*) override { calls.push_back({"stop all"}); }
    void destroy(void*, int id) override { calls.push_back({"destroy", id}); }
    void set_gain(void*, int percent) override { calls.push_back({"gain", percent}); }
    void set_autocentre(void*, int percent) override { calls.push_back({"autocentre", percent}); }
    // This text ends up in the log line about a refused creation.
    std::string error() override { return "no room"; }
    void rumble(SDL_Joystick* joystick, std::uint16_t low, std::uint16_t high, std::uint32_t ms) override {
        rumbles.push_back({low, high, ms});
        SDL_JoystickRumble(joystick, low, high, ms);
    }

  private:
    int device_ = 0;
};

class SdlPadsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER), 0);
        auto owned = std::make_unique<RecordingPort>();
        // The backend owns the port; this plain pointer lets the tests look into it and is valid
        // until pads is reset.
        port = owned.get();
        // The clock returns now_us at the moment of the call, so time stands still until a test
        // moves it.
        pads = std::make_unique<SdlPads>(std::move(owned), [this] { return now_us; });
    }
    void TearDown() override {
        // The backend goes first, while its devices and SDL's subsystems still exist. Its port
        // goes with it, so port must not be used after this.
        pads.reset();
        for (std::int32_t id : attached) sdl::detach_virtual_pad(id);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
    }
    // Attaches a virtual pad and notes its SDL id for TearDown. Without rumbles no listener is
    // passed, and the device then has no motors to offer.
    std::int32_t attach(const char* name, bool gamepad, int buttons = 0, int hats = 0, bool rumbles = true) {
        const std::optional<std::int32_t> id =
            sdl::attach_virtual_pad(name, gamepad, buttons, hats, rumbles ? &listener : nullptr);
        EXPECT_TRUE(id);
        attached.push_back(id.value_or(-1));
        return id.value_or(-1);
    }
    void detach(std::int32_t id) {
        EXPECT_TRUE(sdl::detach_virtual_pad(id));
        // Taken off the list so that TearDown does not detach the same id a second time.
        attached.erase(std::find(attached.begin(), attached.end(), id));
    }
    // The clock starts at 1000 ms, so at_ms(1399) is 399 ms into a test.
    void at_ms(std::uint64_t ms) { now_us = ms * 1000; }

    test::ProgramLines log;
    std::uint64_t now_us = 1'000'000;
    RecordingPort* port = nullptr;
    std::unique_ptr<SdlPads> pads;
    std::vector<std::int32_t> attached;
    // The levels that came out at the virtual pad after passing through SDL, while port->rumbles
    // holds what the backend sent.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> heard;
    // A member and not a local, because attach hands its address to the virtual pad, which may
    // call it for as long as it is attached.
    sdl::RumbleListener listener = [this](std::uint16_t low, std::uint16_t high) { heard.emplace_back(low, high); };
};

// Magnitudes are in ten-thousandths: 5000 is half strength, which comes out as 65535 / 2 = 32767
// on a motor.
EffectDescription constant(std::int32_t magnitude) {
    EffectDescription d;
    d.kind = EffectKind::Constant;
    d.values = {magnitude};
    return d;
}

EffectDescription sine(std::int32_t magnitude, std::int32_t period) {
    EffectDescription d;
    d.kind = EffectKind::Sine;
    // The third value is the phase in hundredths of a degree and the fourth the period in
    // microseconds, so 100000 is 100 ms.
    d.values = {magnitude, 0, 0, period};
    return d;
}

TEST_F(SdlPadsTest, ANewGamepadIsListedWithItsLineAndIdentity) {
    const std::int32_t id = attach("zelk pad", true);
    const std::vector<DeviceInfo> devices = pads->list_devices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"platform: joystick 0: \"zelk pad\" (a gamepad), 5 axes, 10 buttons, "
                                                    "1 hats, force feedback true (its rumble motors) (SDL's effects "
                                                    "0x0), serial number none"});
    const DeviceInfo& pad = devices[0];
    // The mask has five bits, like the five axes of the log line, although axis_count is 6: the
    // two numbers cannot stand in for each other.
    EXPECT_EQ(pad.axis_mask, 0x1Fu);
    EXPECT_EQ(pad.axis_count, 6u);
    EXPECT_EQ(pad.device_class, class_gamepad);
    EXPECT_EQ(pad.picture_style, 0);
    // The identity is the GUID with SDL's id mixed into its first four bytes, lowest byte first,
    // and byte 15 changed by 0x5A. An id of 3 changes only byte 0 of those four. Two pads of the
    // same model share a GUID and still get different identities.
    DeviceIdentity identity = pad.guid;
    for (int b = 0; b < 4; ++b) identity[b] ^= static_cast<std::uint8_t>(static_cast<std::uint32_t>(id) >> (8 * b));
    identity[15] ^= 0x5A;
    EXPECT_EQ(pad.identity, identity);
    // The same list of SDL's ids refreshes nothing.
    EXPECT_EQ(pads->list_devices(), devices);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(SdlPadsTest, ValvesGamepadsShowTheSteamDecksButtons) {
    // The variable belongs to the whole process and may be set on the machine that runs the tests,
    // so the first half clears it.
    unsetenv("SteamDeck");
    // Attached through the sdl call, because the fixture's helper has no way to give the vendor
    // and product ids that decide the style here.
    ASSERT_TRUE(sdl::attach_virtual_pad("zelk deck", true, 0, 0, nullptr, 0x28DE, 0x1205));
    ASSERT_TRUE(sdl::attach_virtual_pad("zelk valve", true, 0, 0, nullptr, 0x28DE, 0x1102));
    std::vector<DeviceInfo> devices = pads->list_devices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].picture_style, 2);
    EXPECT_EQ(devices[1].picture_style, 0);
    // On a Steam Deck every Valve gamepad does.
    setenv("SteamDeck", "1", 1);
    ASSERT_TRUE(sdl::attach_virtual_pad("zelk other valve", true, 0, 0, nullptr, 0x28DE, 0x1142));
    devices = pads->list_devices();
    // Cleared only after the listing, since the new pad has to be seen while the variable is set,
    // and before the assertion that could end the test early.
    unsetenv("SteamDeck");
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[2].picture_style, 2);
}

TEST_F(SdlPadsTest, JoysticksTakeTheirCountsAndOnlyTheFanatecWheelHasPictures) {
    attach("zelk stick", false, 40, 6, false);
    attach("FANATEC Wheel", false, 4, 1, false);
    const std::vector<DeviceInfo> devices = pads->list_devices();
    ASSERT_EQ(devices.size(), 2u);
    // The 40 buttons and 6 hats are cut to 32 and 4, and the log line shows the cut counts as
    // well. A reading has room for four hats.
    EXPECT_EQ(devices[0].button_count, 32u);
    EXPECT_EQ(devices[0].hat_count, 4u);
    EXPECT_EQ(devices[0].axis_mask, 0x3u);
    EXPECT_EQ(devices[0].picture_style, no_picture_style);
    EXPECT_EQ(devices[0].force_feedback, 0);
    // The same sort of device as the first, with a style chosen by its name.
    EXPECT_EQ(devices[1].picture_style, 1);
    EXPECT_EQ(log.lines()[0], "platform: joystick 0: \"zelk stick\", 2 axes, 32 buttons, 4 hats, force feedback false "
                              "(SDL's effects 0x0), serial number none");
}

TEST_F(SdlPadsTest, APadPulledOutAndPluggedBackKeepsItsPlaceAndRestartsItsEffects) {
    attach("zelk first", true);
    const std::int32_t second = attach("zelk second", true);
    ASSERT_EQ(pads->list_devices().size(), 2u);
    // Noted before the pad goes, because the pad plugged in later has a new SDL id and must still
    // show the old identity.
    const DeviceIdentity identity = pads->list_devices()[1].identity;
    pads->put_effect(1, 7, constant(5000), put_started);
    pads->put_effect(1, 8, constant(2000), put_stored);

    // Nothing has been sent yet: motor levels go out from read_pad, and pad 1 has not been read.
    // The single send expected at the end therefore comes from the restart.
    detach(second);
    std::vector<DeviceInfo> devices = pads->list_devices();
    ASSERT_EQ(devices.size(), 2u);  // the list never shrinks
    EXPECT_EQ(pads->read_pad(1).connected, read_not_connected);
    // An identical pad plugged in takes the gone one's place.
    attach("zelk second", true);
    devices = pads->list_devices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[1].identity, identity);
    const std::vector<std::string> lines = log.lines();
    // Two lines from the first listing, then one for the loss and one for the return; the pad that
    // is back is not described anew.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "platform: joystick 1: \"zelk second\" has gone");
    EXPECT_EQ(lines[3], "platform: joystick 1: \"zelk second\" is back");
    // The playing effect plays again; the stored one stays quiet.
    EXPECT_EQ(pads->read_pad(1).connected, read_connected);
    // 5000 of 10000 gives 32767 on the low motor. The stored effect adds nothing to it.
    EXPECT_EQ(port->rumbles, (std::vector<Rumble>{{32767, 0, 1000}}));
    EXPECT_EQ(heard.back(), (std::pair<std::uint16_t, std::uint16_t>{32767, 0}));
}

TEST_F(SdlPadsTest, AStickFirstAtItsLowEndReadsZeroUntilItMoves) {
    const std::int32_t id = attach("zelk pad", true);
    pads->list_devices();
    const auto left_x = [&](std::int16_t value) {
        EXPECT_TRUE(sdl::set_virtual_axis(id, SDL_CONTROLLER_AXIS_LEFTX, value));
        // A value set on a virtual device shows in SDL's state only after an update, so each step
        // needs one before the read.
        SDL_JoystickUpdate();
        return pads->read_pad(0).primary[0];
    };
    // However often the low end is repeated it reads as 0. Once another value, 1200, has been
    // seen, the same -32768 counts as real.
    EXPECT_EQ(left_x(-32768), 0);
    EXPECT_EQ(left_x(-32768), 0);
    EXPECT_EQ(left_x(1200), 1200);
    EXPECT_EQ(left_x(-32768), -32768);
    // The triggers: their difference on the primary axes, each from -32768 on the profile axes.
    EXPECT_TRUE(sdl::set_virtual_axis(id, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767));
    EXPECT_TRUE(sdl::set_virtual_axis(id, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768));
    SDL_JoystickUpdate();
    const PadReading reading = pads->read_pad(0);
    EXPECT_EQ(reading.primary[2], 32767);
    // SDL gives a controller's trigger as 0 to 32767, and the numbers match that range doubled and
    // shifted: 2 * 32767 - 32768 = 32766 for a full pull, one short of the top, and -32768 at
    // rest.
    EXPECT_EQ(reading.profile_axes[4], 32766);
    EXPECT_EQ(reading.profile_axes[5], -32768);
}

TEST_F(SdlPadsTest, HatsReadInHundredthsOfADegreeAndClashingBitsAsCentred) {
    struct Case {
        std::uint8_t bits;
        std::int32_t value;
    };
    // SDL's bits are up 1, right 2, down 4 and left 8, and the angle runs clockwise from up: 3 is
    // up and right, 45 degrees, so 4500. Opposite directions together, as in 5, 10 and 15, read as
    // -1, the same as no direction.
    for (const Case& c : {Case{0, -1}, Case{1, 0}, Case{3, 4500}, Case{2, 9000}, Case{6, 13500}, Case{4, 18000},
                          Case{12, 22500}, Case{8, 27000}, Case{9, 31500}, Case{5, -1}, Case{10, -1}, Case{15, -1}})
        EXPECT_EQ(hat_value(c.bits), c.value) << int(c.bits);
    const std::int32_t id = attach("zelk stick", false, 2, 2, false);
    pads->list_devices();
    ASSERT_TRUE(sdl::set_virtual_hat(id, 0, 5));  // up and down
    ASSERT_TRUE(sdl::set_virtual_hat(id, 1, 3));
    ASSERT_TRUE(sdl::set_virtual_button(id, 1, true));
    SDL_JoystickUpdate();
    const PadReading reading = pads->read_pad(0);
    // The stick has two hats; the places past them read as centred. Button 1 is bit 1 of the mask,
    // hence 2.
    EXPECT_EQ(reading.hats, (std::array<std::int32_t, 4>{-1, 4500, -1, -1}));
    EXPECT_EQ(reading.buttons, 2u);
    // An index past the list reads as a pad that is not connected and does not fail.
    EXPECT_EQ(pads->read_pad(5).connected, read_not_connected);
}

TEST_F(SdlPadsTest, RumbleMixesThePlayingEffectsIntoTheTwoMotors) {
    attach("zelk pad", true);
    pads->list_devices();
    pads->set_gain(0, 10000);
    pads->put_effect(0, 0, constant(5000), put_started);
    pads->read_pad(0);
    EXPECT_EQ(port->rumbles, (std::vector<Rumble>{{32767, 0, 1000}}));
    // A short period drives the high motor, a long one the low motor.
    pads->remove_effect(0, 0);
    // 50000 is 50 ms and goes to the high motor; the 100 ms below goes to the low one. The second
    // put uses the same slot, so it replaces the first wave and does not add to it.
    pads->put_effect(0, 1, sine(10000, 50000), put_started);
    pads->read_pad(0);
    pads->put_effect(0, 1, sine(10000, 100000), put_started);
    pads->read_pad(0);
    EXPECT_EQ(port->rumbles, (std::vector<Rumble>{{32767, 0, 1000}, {0, 65535, 1000}, {65535, 0, 1000}}));
    EXPECT_EQ(heard.back(), (std::pair<std::uint16_t, std::uint16_t>{65535, 0}));
    port->rumbles.clear();

    // The same levels are sent again only after 400 ms; 250 ms without a put stops the motors once.
    at_ms(1399);
    pads->put_effect(0, 1, sine(10000, 100000), put_playing);
    pads->read_pad(0);
    EXPECT_TRUE(port->rumbles.empty());
    at_ms(1400);
    pads->read_pad(0);
    EXPECT_EQ(port->rumbles, (std::vector<Rumble>{{65535, 0, 1000}}));
    at_ms(1648);
    pads->read_pad(0);
    EXPECT_EQ(port->rumbles.size(), 1u);
    at_ms(1649);
    pads->read_pad(0);
    at_ms(1700);
    pads->read_pad(0);
    EXPECT_EQ(port->rumbles, (std::vector<Rumble>{{65535, 0, 1000}, {0, 0, 1000}}));

    // Releasing a rumbling pad sends (0, 0) with no duration.
    port->rumbles.clear();
    pads->put_effect(0, 1, sine(10000, 100000), put_started);
    pads->read_pad(0);
    // The release sends its stop at once, without waiting for a read.
    pads->set_acquired(0, false);
    EXPECT_EQ(port->rumbles, (std::vector<Rumble>{{65535, 0, 1000}, {0, 0, 0}}));
}

TEST_F(SdlPadsTest, AnEnvelopeFadesARumbleAndTheGainScalesIt) {
    attach("zelk pad", true);
    pads->list_devices();
    EffectDescription shake = constant(10000);
    shake.duration = 500000;
    // The last two values are the fade's end level and its length: down to 0 over 500 ms, here the
    // whole duration.
    shake.envelope = {1, 0, 0, 0, 500000};
    pads->set_gain(0, 5000);
    pads->put_effect(0, 0, shake, put_started);
    at_ms(1250);  // halfway through the fade, at half the pad's gain
    // A silent, stored effect in another slot serves only as a put. At 250 ms since the last one
    // the motors would otherwise be stopped for want of puts, and the fade would not be seen.
    pads->put_effect(0, 1, constant(0), put_stored);
    pads->read_pad(0);
    // Half from the fade and half from the gain leave a quarter of 65535, which is 16383 with the
    // fraction cut.
    EXPECT_EQ(port->rumbles, (std::vector<Rumble>{{16383, 0, 1000}}));
    at_ms(1500);  // past its duration
    pads->put_effect(0, 1, constant(0), put_stored);
    pads->read_pad(0);
    EXPECT_EQ(port->rumbles.back(), (Rumble{0, 0, 1000}));
}

TEST_F(SdlPadsTest, HapticDevicesPlayTheEffectsAsSdlEffects) {
    // Set before the pad is listed, as the backend learns then what a device can do. The bits
    // together are 0x1c3, as the log line shows.
    port->haptic_features = 0x1 | 0x2 | 0x80 | 0x100 | 0x40;  // no gain or autocentre support
    attach("zelk wheel", false, 4, 0, false);
    ASSERT_EQ(pads->list_devices()[0].force_feedback, 1);
    EXPECT_NE(log.lines()[0].find("force feedback true (SDL's effects 0x1c3)"), std::string::npos);
    // The device takes neither setting, so these two calls must leave no record; the gain goes
    // into the strengths of the effects.
    pads->set_gain(0, 5000);
    pads->set_autocentre(0, true);

    EffectDescription spring;
    spring.kind = EffectKind::Spring;
    // In order: centre, right and left coefficient, right and left saturation, dead band. The gain
    // halves the coefficients alone: 10000 becomes 16383, while the centre of 5000 is 16383 by
    // itself. A saturation of 20000 is held to 65535.
    spring.values = {5000, 10000, -10000, 10000, 20000, 100};
    pads->put_effect(0, 0, spring, put_started);
    EffectDescription shake = sine(10000, 100000);
    // A negative phase is brought into the full circle: -9000 + 36000 = 27000.
    shake.values[2] = -9000;
    shake.duration = 500000;
    shake.envelope = {1, 0, 0, 0, 500000};
    pads->put_effect(0, 1, shake, put_stored);
    pads->put_effect(0, 1, shake, put_playing);
    pads->remove_effect(0, 1);

    HapticEffect condition;
    condition.type = 0x80;
    condition.centre = 16383;
    condition.right_coefficient = 16383;  // scaled by the pad's gain: the device has no gain of its own
    condition.left_coefficient = -16383;
    condition.right_saturation = 65535;
    condition.left_saturation = 65535;
    condition.dead_band = 655;
    HapticEffect periodic;
    periodic.type = 0x2;
    periodic.length_ms = 500;
    periodic.magnitude = 16383;
    periodic.phase = 27000;
    periodic.period_ms = 100;
    periodic.fade_length = 500;
    // What each way of putting does: started creates and runs, stored creates and stops, playing
    // updates without a new run. Removing the effect destroys it on the device.
    EXPECT_EQ(port->calls, (std::vector<HapticCall>{{"create", 0, condition},
                                                    {"run", 0},
                                                    {"create", 1, periodic},
                                                    {"stop", 1},
                                                    {"update", 1, periodic},
                                                    {"destroy", 1}}));

    // A kind the device lacks is logged once; a refused creation likewise.
    port->calls.clear();
    EffectDescription square = sine(100, 1000);
    // The device offers no bit for this kind, so the put ends before the port is asked to create
    // anything.
    square.kind = EffectKind::Square;
    pads->put_effect(0, 2, square, put_started);
    pads->put_effect(0, 2, square, put_started);
    // From here a supported kind fails as well, but inside create, and takes the port's error text
    // into its log line.
    port->refuse = true;
    pads->put_effect(0, 3, constant(100), put_started);
    pads->put_effect(0, 3, constant(100), put_started);
    EXPECT_TRUE(port->calls.empty());
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "platform: the device has no Square effect in SDL"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "platform: SDL makes no Constant effect: no room"), 1);

    // A haptic device is silenced by one call for the whole device, where a rumbling pad gets a
    // send of (0, 0).
    pads->set_acquired(0, false);
    EXPECT_EQ(port->calls, (std::vector<HapticCall>{{"stop all"}}));
}

TEST(HapticEffects, EachKindTakesItsFieldsAtItsGain) {
    struct Case {
        const char* name;
        EffectDescription description;
        std::uint32_t gain;
        HapticEffect effect;
    };
    EffectDescription ramp;
    ramp.kind = EffectKind::Ramp;
    ramp.values = {-10000, 5000};
    ramp.duration = 250000;
    ramp.envelope = {1, 5000, 100000, 20000, 70000000};
    EffectDescription short_ramp = ramp;
    short_ramp.values = {2000};  // a value past the count is 0
    short_ramp.envelope = {};
    EffectDescription friction;
    friction.kind = EffectKind::Friction;
    friction.values = {-20000, 20000, 0, -5, 5000};
    friction.envelope = {1, 10000, 1000, 10000, 1000};  // conditions have no envelope
    // Builds the expected effect from its defaults. The comparison covers the whole struct, so a
    // field not named here is checked to have stayed at its default.
    const auto made = [](auto fill) {
        HapticEffect e;
        fill(e);
        return e;
    };
    const Case cases[] = {
        {"a constant at half gain", constant(-10000), 5000, made([](HapticEffect& e) {
             e.type = 0x1;
             // -10000 at half gain is -16383.5, cut toward zero.
             e.level = -16383;
         })},
        {"a ramp with an envelope", ramp, 10000, made([](HapticEffect& e) {
             e.type = 0x40;
             e.length_ms = 250;
             e.start = -32767;
             e.end = 16383;
             e.attack_level = 32767;
             e.attack_length = 100;
             // The fade level of 20000 is twice the full one, and 70000000 microseconds are 70000
             // ms; both are held to 65535, the top of 16 bits.
             e.fade_level = 65535;
             e.fade_length = 65535;
         })},
        {"a ramp of one value", short_ramp, 10000, made([](HapticEffect& e) {
             e.type = 0x40;
             e.length_ms = 250;
             // 2000 of 10000 is a fifth of 32767, cut to 6553. The missing end value leaves end at
             // 0.
             e.start = 6553;
         })},
        {"a friction", friction, 10000, made([](HapticEffect& e) {
             e.type = 0x400;
             e.centre = -32768;  // held to 16 bits
             e.right_coefficient = 32767;
             // 5000 is half of 65535. The right saturation was given as -5 and is held at 0, so it
             // does not appear here.
             e.left_saturation = 32767;
         })},
    };
    for (const Case& c : cases) EXPECT_EQ(haptic_effect(c.description, c.gain), c.effect) << c.name;
}

TEST_F(SdlPadsTest, GainAndAutocentreReachADeviceThatSupportsThem) {
    port->haptic_features = 0x1 | haptic_bits::gain | haptic_bits::autocentre;
    attach("zelk wheel", false, 4, 0, false);
    pads->list_devices();
    pads->set_gain(0, 7000);
    pads->set_autocentre(0, false);
    pads->put_effect(0, 0, constant(10000), put_playing);
    // Two settings and one call for the effect: put_playing brings it to the device without a run.
    ASSERT_EQ(port->calls.size(), 3u);
    // The gain of 7000 in ten-thousandths reaches the device as 70 percent.
    EXPECT_EQ(port->calls[0], (HapticCall{"gain", 70}));
    EXPECT_EQ(port->calls[1], (HapticCall{"autocentre", 0}));
    EXPECT_EQ(port->calls[2].effect.level, 32767);  // the device scales it itself
}

}  // namespace
}  // namespace zelk::input
