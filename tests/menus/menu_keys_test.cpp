// The menu commands the keyboard gives a scene in one step.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/input/input_man.h"
#include "engine/obj/command_list.h"
#include "menus/scene.h"
#include "platform/input/dik.h"

using namespace di;

namespace {

// One scenario: its label, the keys with their edge states, and the codes expected in order.
struct KeyCase {
    const char* what;
    std::vector<std::pair<int, uint8_t>> keys;  // key code, edge state
    std::vector<int> codes;
};

// Builds a key-state array with only the given keys set, maps it into an eight-slot list, and
// reads the entries back from index 1 to GetCount, checking each carries value 0.
std::vector<int> Codes(const std::vector<std::pair<int, uint8_t>>& keys) {
    uint8_t state[CInputMan::kKeyCount + 2] = {};
    // Every other key stays zero, so only the listed keys can produce codes.
    for (const auto& [k, s] : keys) state[k] = s;
    CCommandList list;
    list.SetSize(8);
    CObjScene::MapMenuKeys(state, &list);
    std::vector<int> out;
    for (int i = 1; i <= list.GetCount(); ++i) {
        int code = 0, value = -1;
        list.Get(i, &code, &value);
        EXPECT_EQ(value, 0);
        out.push_back(code);
    }
    return out;
}

}  // namespace

// Return gives two codes on its press and none while held; Q gives 12 pressed, 8 held and nothing
// released; Up pressed gives 21 and then 17, so a press can send a key's held code too.
TEST(MenuKeys, EdgeStatesGiveTheirCodesInTableOrder) {
    const KeyCase cases[] = {
        {"nothing down", {}, {}},
        {"Return pressed", {{DIK_RETURN, KEY_PRESSED}}, {3, 72}},
        {"Return held gives nothing", {{DIK_RETURN, KEY_HELD}}, {}},
        {"Return and numpad Enter", {{DIK_RETURN, KEY_PRESSED}, {DIK_NUMPADENTER, KEY_PRESSED}}, {3, 72, 3, 72}},
        {"Q pressed", {{DIK_Q, KEY_PRESSED}}, {12}},
        {"Q held", {{DIK_Q, KEY_HELD}}, {8}},
        {"Q released", {{DIK_Q, KEY_RELEASED}}, {}},
        {"1 pressed", {{DIK_1, KEY_PRESSED}}, {11}},
        {"1 held", {{DIK_1, KEY_HELD}}, {7}},
        {"Up pressed", {{DIK_UP, KEY_PRESSED}}, {21, 17}},
        {"Up held", {{DIK_UP, KEY_HELD}}, {17}},
        {"Right pressed", {{DIK_RIGHT, KEY_PRESSED}}, {24, 20}},
        {"Y pressed", {{DIK_Y, KEY_PRESSED}}, {3, 61}},
        {"N pressed", {{DIK_N, KEY_PRESSED}}, {4, 62}},
        {"8 pressed and 9 held", {{DIK_8, KEY_PRESSED}, {DIK_9, KEY_HELD}}, {15, 55, 56}},
        {"S, D, L, X, U", {{DIK_S, KEY_PRESSED}, {DIK_D, KEY_PRESSED}, {DIK_L, KEY_PRESSED}, {DIK_X, KEY_PRESSED},
                           {DIK_U, KEY_PRESSED}},
         {5, 6, 71, 73, 74}},
        // Eight qualifying keys: only the first seven codes in table order arrive.
        {"full list",
         {{DIK_RETURN, KEY_PRESSED}, {DIK_NUMPADENTER, KEY_PRESSED}, {DIK_Y, KEY_PRESSED}, {DIK_N, KEY_PRESSED},
          {DIK_X, KEY_PRESSED}, {DIK_U, KEY_PRESSED}, {DIK_Q, KEY_PRESSED}, {DIK_1, KEY_PRESSED}},
         {3, 72, 3, 72, 3, 4, 5}},
    };
    // The label in the message names the failing case.
    for (const KeyCase& c : cases) EXPECT_EQ(Codes(c.keys), c.codes) << c.what;
}
