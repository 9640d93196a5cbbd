/*
 * Builds the JSON by appending to a string, so the order of the appends is the order of the
 * fields, and the commas and braces have to be balanced by hand. Text values go through
 * put_string, which escapes them, while numbers are formatted straight in.
 */
#include "discord/payloads.hpp"

#include <fmt/format.h>

namespace zelk::discord {

namespace {

// The name goes in unescaped, so it must need no escapes, and commas are left to the caller.
void put_string(std::string& out, std::string_view name, std::string_view value) {
    out += '"';
    out += name;
    out += "\":\"";
    out += json_escape(value);
    out += '"';
}

}  // namespace

std::string json_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default:
                // Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative and
                // send them into this branch.
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += fmt::format("\\u{:04x}", static_cast<unsigned>(static_cast<unsigned char>(c)));
                } else {
                    out += c;
                }
        }
    }
    return out;
}

std::string handshake_payload(std::string_view application_id) {
    std::string out = "{\"v\":1,";
    put_string(out, "client_id", application_id);
    out += '}';
    return out;
}

std::string activity_payload(std::uint64_t pid, const std::optional<Activity>& activity, std::uint64_t nonce) {
    std::string out = fmt::format("{{\"cmd\":\"SET_ACTIVITY\",\"args\":{{\"pid\":{},\"activity\":", pid);
    if (!activity) {
        out += "null";
    } else {
        const Activity& a = *activity;
        out += '{';
        put_string(out, "details", a.details);
        if (a.state) {
            out += ',';
            put_string(out, "state", *a.state);
        }
        if (a.started_at) out += fmt::format(",\"timestamps\":{{\"start\":{}}}", *a.started_at);
        out += ",\"assets\":{";
        put_string(out, "large_image", a.large_key);
        out += ',';
        put_string(out, "large_text", a.large_text);
        // The small picture is written only when both its key and its text are there.
        if (a.small_key && a.small_text) {
            out += ',';
            put_string(out, "small_image", *a.small_key);
            out += ',';
            put_string(out, "small_text", *a.small_text);
        }
        // Plain text, so these are two braces, for the assets and the activity. In the format
        // string below, each doubled brace gives one: the first closes "args", the last the
        // request.
        out += "}}";
    }
    out += fmt::format("}},\"nonce\":\"{}\"}}", nonce);
    return out;
}

}  // namespace zelk::discord
