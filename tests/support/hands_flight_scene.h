// The flight scene with a student's hands as one more controller beside the keyboard: the keys
// are mapped as always (the pause and leave keys work), then the commands the hands gave since
// the last step join the player aircraft's command list, as a controller's would.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/obj/command_list.h"
#include "flightscene/my_ship.h"
#include "flightscene/scene_flight.h"

class HandsSceneFlight : public CObjSceneFlight {
public:
    explicit HandsSceneFlight(void* pParam) : CObjSceneFlight(pParam) {}
    int GetInput(CCommandList* pList) override {
        const int r = CObjSceneFlight::GetInput(pList);
        if (m_pMyShip != nullptr && m_pMyShip->m_pCommandList != nullptr)
            for (const auto& [code, value] : s_Commands) m_pMyShip->m_pCommandList->Add(code, static_cast<int>(value));
        s_Commands.clear();
        return r;
    }
    // What the hands do: a command for the next step.
    static void Give(int code, uint32_t value) { s_Commands.emplace_back(code, value); }
    // Forgets what the hands did (before a new flight).
    static void Clear() { s_Commands.clear(); }

private:
    static inline std::vector<std::pair<int, uint32_t>> s_Commands;
};
