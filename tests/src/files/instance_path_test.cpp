/*
 * Checks the mapping that puts a path under `instances\<number>\` when its whole first part is var
 * or savedata in any case, and that gives none for other paths or without a number.
 */
#include "files/paths/instance_path.hpp"

#include <gtest/gtest.h>

namespace zelk::shell {
namespace {

// The first part must match as a whole and start the path: "vars" and "\var" give none, while
// "VAR/x" moves with its own spelling and slash kept.
TEST(InstancePath, OnlyTheSettingsAndSaveFoldersMoveIntoTheInstance) {
    struct Case {
        const char* path;
        const char* mapped;  // "" for none
    };
    const Case cases[] = {
        {"var", "instances\\7\\var"},
        {"VAR/x", "instances\\7\\VAR/x"},
        {"Var\\tov.cfg", "instances\\7\\Var\\tov.cfg"},
        {"savedata", "instances\\7\\savedata"},
        {"SaveData\\snapshot\\001.png", "instances\\7\\SaveData\\snapshot\\001.png"},
        {"variable\\x", ""},
        {"vars", ""},
        {"save\\x", ""},
        {"va", ""},
        {"\\var", ""},
        {"/var", ""},
        {"", ""},
        {"files\\d\\gfx\\jade.bun", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(instance_path_for(7u, c.path).value_or(""), c.mapped) << c.path;
    }
}

TEST(InstancePath, WithoutAnInstanceEveryPathGivesNone) {
    for (const char* path : {"var", "savedata\\x", "VAR/x", ""}) {
        EXPECT_EQ(instance_path_for(std::nullopt, path), std::nullopt) << path;
    }
    // Zero is a real instance number, distinct from none, and the largest 32-bit value prints
    // unsigned.
    EXPECT_EQ(instance_path_for(0u, "var").value_or(""), "instances\\0\\var");
    EXPECT_EQ(instance_path_for(4294967295u, "var").value_or(""), "instances\\4294967295\\var");
}

}  // namespace
}  // namespace zelk::shell
