/*
 * Translates pad events between SDL's form and the binding's, opens game controllers and drives
 * virtual joysticks. Callers name a device by instance id, while several SDL calls want its index,
 * which shifts as devices come and go, so the index is looked up afresh each time. A virtual pad
 * is attached first, then opened, and only then can the setters reach it.
 */
#include "zelk/platform/ffi/sdl_pads.hpp"

#include <string>

#include "ffi/sdl_pad_events.hpp"

namespace zelk::sdl {
namespace {

std::optional<int> device_index(std::int32_t instance_id) {
    // A failed count is negative, which skips the loop and ends as not found.
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == instance_id) return i;
    }
    return std::nullopt;
}

// SDL hands back the listener pointer given to it in attach_virtual_pad. Returning 0 reports the
// rumble as done.
int SDLCALL virtual_rumble(void* userdata, Uint16 low, Uint16 high) {
    (*static_cast<RumbleListener*>(userdata))(low, high);
    return 0;
}

}  // namespace

void take_pad_event(const SDL_Event& raw, Event& event) {
    switch (raw.type) {
        case SDL_JOYDEVICEADDED:
            // SDL2 names an added device by its index; the game knows devices by instance id.
            event.kind = Event::Kind::PadAdded;
            // The lookup works only while the device is still attached; SDL gives -1 if the index
            // is no longer valid.
            event.pad = SDL_JoystickGetDeviceInstanceID(raw.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            event.kind = Event::Kind::PadRemoved;
            // Unlike the added event, a removal already carries the instance id, so no lookup is
            // needed.
            event.pad = raw.jdevice.which;
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            event.kind = Event::Kind::GamepadButton;
            event.pad = raw.cbutton.which;
            event.control = raw.cbutton.button;
            event.down = raw.type == SDL_CONTROLLERBUTTONDOWN;
            break;
        case SDL_CONTROLLERAXISMOTION:
            event.kind = Event::Kind::GamepadAxis;
            event.pad = raw.caxis.which;
            event.control = raw.caxis.axis;
            event.value = raw.caxis.value;
            break;
        case SDL_JOYHATMOTION:
            event.kind = Event::Kind::JoystickHat;
            event.pad = raw.jhat.which;
            event.control = raw.jhat.hat;
            event.value = raw.jhat.value;
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            event.kind = Event::Kind::JoystickButton;
            event.pad = raw.jbutton.which;
            event.control = raw.jbutton.button;
            event.down = raw.type == SDL_JOYBUTTONDOWN;
            break;
        default:
            break;
    }
}

// Added and removed pads take the default branch and leave raw untouched, so the translation back
// covers input events only.
bool fill_pad_event(const Event& event, SDL_Event& raw) {
    switch (event.kind) {
        case Event::Kind::GamepadButton:
            raw.type = event.down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            raw.cbutton.which = event.pad;
            raw.cbutton.button = event.control;
            // SDL keeps the direction in both the type and the state, so the two are set from the
            // same flag to agree.
            raw.cbutton.state = event.down ? SDL_PRESSED : SDL_RELEASED;
            return true;
        case Event::Kind::GamepadAxis:
            raw.type = SDL_CONTROLLERAXISMOTION;
            raw.caxis.which = event.pad;
            raw.caxis.axis = event.control;
            raw.caxis.value = static_cast<Sint16>(event.value);
            return true;
        case Event::Kind::JoystickHat:
            raw.type = SDL_JOYHATMOTION;
            raw.jhat.which = event.pad;
            raw.jhat.hat = event.control;
            // A hat value is a bit mask that fits in one byte: up is 1 and right is 2, so up-right
            // is 3.
            raw.jhat.value = static_cast<Uint8>(event.value);
            return true;
        case Event::Kind::JoystickButton:
            raw.type = event.down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
            raw.jbutton.which = event.pad;
            raw.jbutton.button = event.control;
            raw.jbutton.state = event.down ? SDL_PRESSED : SDL_RELEASED;
            return true;
        default:
            return false;
    }
}

bool is_gamepad(std::int32_t instance_id) {
    // A controller that is already open is found by id directly; one not yet opened has to be
    // asked about by index.
    if (SDL_GameControllerFromInstanceID(instance_id)) return true;
    const std::optional<int> index = device_index(instance_id);
    return index && SDL_IsGameController(*index) == SDL_TRUE;
}

// The caller owns the opened controller and gives it back through close_gamepad. The joystick
// beside it belongs to the controller and must not be closed on its own.
std::optional<OpenedGamepad> open_gamepad(std::int32_t instance_id) {
    const std::optional<int> index = device_index(instance_id);
    if (!index) return std::nullopt;
    SDL_GameController* gamepad = SDL_GameControllerOpen(*index);
    if (!gamepad) return std::nullopt;
    return OpenedGamepad{gamepad, SDL_GameControllerGetJoystick(gamepad)};
}

void close_gamepad(SDL_GameController* gamepad) {
    if (gamepad) SDL_GameControllerClose(gamepad);
}

bool start_pads() {
    return SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0;
}

// SDL keeps the rumble pointer, so the listener must outlive the attached pad. A null listener
// leaves the pad without a rumble callback.
std::optional<std::int32_t> attach_virtual_pad(std::string_view name, bool gamepad, int buttons, int hats,
                                               RumbleListener* rumble, std::uint16_t vendor, std::uint16_t product) {
    // A string_view need not end in NUL, so the name is copied. SDL makes its own copy while
    // attaching, so this one may end with the function.
    const std::string owned_name(name);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = gamepad ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
    // A gamepad gets SDL's full set of axes and buttons, and the buttons and hats arguments are
    // ignored; its directional pad is made of buttons, so it has no hat. A plain joystick has two
    // axes and the counts asked for.
    desc.naxes = gamepad ? SDL_CONTROLLER_AXIS_MAX : 2;
    desc.nbuttons = static_cast<Uint16>(gamepad ? SDL_CONTROLLER_BUTTON_MAX : buttons);
    desc.nhats = static_cast<Uint16>(gamepad ? 0 : hats);
    desc.name = owned_name.c_str();
    desc.vendor_id = vendor;
    desc.product_id = product;
    if (rumble) {
        desc.userdata = rumble;
        desc.Rumble = virtual_rumble;
    }
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return std::nullopt;
    // The index is good only until the device list changes, so the lasting instance id is
    // returned.
    return SDL_JoystickGetDeviceInstanceID(index);
}

bool detach_virtual_pad(std::int32_t instance_id) {
    const std::optional<int> index = device_index(instance_id);
    return index && SDL_JoystickDetachVirtual(*index) == 0;
}

// SDL finds only open joysticks by id, so this returns false for a pad that is attached but not
// opened. As with the axis and hat setters, the new value shows up at SDL's next joystick update.
bool set_virtual_button(std::int32_t instance_id, int button, bool down) {
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(instance_id);
    return joystick && SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0) == 0;
}

bool set_virtual_axis(std::int32_t instance_id, int axis, std::int16_t value) {
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(instance_id);
    return joystick && SDL_JoystickSetVirtualAxis(joystick, axis, value) == 0;
}

bool set_virtual_hat(std::int32_t instance_id, int hat, std::uint8_t bits) {
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(instance_id);
    return joystick && SDL_JoystickSetVirtualHat(joystick, hat, bits) == 0;
}

}  // namespace zelk::sdl
