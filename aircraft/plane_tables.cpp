// The fixed tables of the fifteen aircraft kinds and their six families.
#include "aircraft/plane.h"
#include "aircraft/plane_tables.h"

namespace {

// Indexed by plane kind, 0 to kPlaneKindCount - 1, through GetPlaneKindInfo. The last field is the
// family that GetPlaneFamily reports, so several kinds share one family's tables: kinds 0 and 6
// both lead to FAMILY_BONANZA, and kinds 4, 12 and 13 all lead to FAMILY_YS11. The row order is
// the kind numbering, so inserting a row would renumber every later kind.
const PlaneKindInfo kKinds[kPlaneKindCount] = {
    {"A36.BSO", "BONANZA", 0, 0, 1, FAMILY_BONANZA},
    {"Seneca.BSO", "SENECA", 0, 0, 1, FAMILY_SENECA},
    {"747.BSO", "B747-400", 1, 1, 1, FAMILY_B747},
    {"C172.BSO", "CESSNA172", 0, 0, 0, FAMILY_CESSNA172},
    {"YS-11.BSO", "YS-11", 0, 0, 1, FAMILY_YS11},
    {"B777.BSO", "B777-200", 1, 1, 1, FAMILY_B777},
    {"A36_ex.BSO", "BONANZAEX", 0, 0, 1, FAMILY_BONANZA},
    {"Seneca_ex.BSO", "SENECAEX", 0, 0, 1, FAMILY_SENECA},
    {"747_ex.BSO", "B747-400EX", 1, 1, 1, FAMILY_B747},
    {"C172_ex.BSO", "CESSNA172EX", 0, 0, 0, FAMILY_CESSNA172},
    {"YS-11_ex.BSO", "YS-11EX", 0, 0, 1, FAMILY_YS11},
    {"B777_ex.BSO", "B777-200EX", 1, 1, 1, FAMILY_B777},
    {"YS-11_jdf.BSO", "YS-11", 0, 0, 1, FAMILY_YS11},
    {"YS-11_jm.BSO", "YS-11", 0, 0, 1, FAMILY_YS11},
    {"747_jdf.BSO", "B747-400", 1, 1, 1, FAMILY_B747},
};

// A family's part animation files. Each name is a two-digit family prefix, the part's short name
// and ".SCN", which is the layout FindPartAnim relies on. A name's position is its index:
// FindPartAnim returns it and kRotors stores it, so reordering or inserting names changes what
// those indices point at.
const char* const kBonanzaAnims[] = {
    "01ELRN_L.SCN", "01ELRN_R.SCN", "01ELVTR_L.SCN", "01ELVTR_R.SCN", "01RUDDR.SCN",
    "01FLAP_L.SCN", "01FLAP_R.SCN", "01N_GEAR.SCN", "01W_GEAR_L.SCN", "01W_GEAR_R.SCN",
    "01N_SUS.SCN", "01W_SUS_L.SCN", "01W_SUS_R.SCN", "01STEAR.SCN", "01SPINNER.SCN"};
// Positions 13 and 14 are the two spinners named by the Seneca row of kRotors.
const char* const kSenecaAnims[] = {
    "02ELRN_L.SCN", "02ELRN_R.SCN", "02ELVTR.SCN", "02RUDDR.SCN", "02FLAP_L.SCN",
    "02FLAP_R.SCN", "02N_GEAR.SCN", "02W_GEAR_L.SCN", "02W_GEAR_R.SCN", "02N_SUS.SCN",
    "02W_SUS_L.SCN", "02W_SUS_R.SCN", "02STEAR.SCN", "02SPINNER_L.SCN", "02SPINNER_R.SCN"};
// Positions 38, 36, 34 and 32 are ENG1_FAN to ENG4_FAN, the four entries of the B747 row of
// kRotors.
const char* const kB747Anims[] = {
    "03W_TILT_R.SCN", "03W_TILT_L.SCN", "03W_SUS_R.SCN", "03W_SUS_L.SCN", "03STEAR.SCN",
    "03RUDDR_UP.SCN", "03RUDDR_LOW.SCN", "03O_SPL4_R.SCN", "03O_SPL4_L.SCN", "03O_SPL3_R.SCN",
    "03O_SPL3_L.SCN", "03O_SPL2_R.SCN", "03O_SPL2_L.SCN", "03O_SPL1_R.SCN", "03O_SPL1_L.SCN",
    "03N_SUS.SCN", "03N_GEAR.SCN", "03LEF_O_R.SCN", "03LEF_O_L.SCN", "03LEF_M_R.SCN",
    "03LEF_M_L.SCN", "03LEF_I_R.SCN", "03LEF_I_L.SCN", "03I_SPL2_R.SCN", "03I_SPL2_L.SCN",
    "03I_SPL1_R.SCN", "03I_SPL1_L.SCN", "03FLAP_O_R.SCN", "03FLAP_O_L.SCN", "03FLAP_I_R.SCN",
    "03FLAP_I_L.SCN", "03ENG4_REV.SCN", "03ENG4_FAN.SCN", "03ENG3_REV.SCN", "03ENG3_FAN.SCN",
    "03ENG2_REV.SCN", "03ENG2_FAN.SCN", "03ENG1_REV.SCN", "03ENG1_FAN.SCN", "03ELVTR_R.SCN",
    "03ELVTR_L.SCN", "03ELRN_O_R.SCN", "03ELRN_O_L.SCN", "03ELRN_I_R.SCN", "03ELRN_I_L.SCN",
    "03BW_GEAR_R.SCN", "03BW_GEAR_L.SCN", "03B_SUS_R.SCN", "03B_SUS_L.SCN"};
// Position 2, the spinner, is the only entry of the Cessna row of kRotors.
const char* const kCessnaAnims[] = {
    "04SUS.SCN", "04STEAR.SCN", "04SPINNER.SCN", "04RUDDR.SCN", "04FLAP_R.SCN",
    "04FLAP_L.SCN", "04ELVTR_R.SCN", "04ELVTR_L.SCN", "04ELRN_R.SCN", "04ELRN_L.SCN"};
// Spinner positions 6 (left) and 5 (right), in that order, form the YS-11 row of kRotors.
const char* const kYs11Anims[] = {
    "05W_SUS_R.SCN", "05W_SUS_L.SCN", "05W_GEAR_R.SCN", "05W_GEAR_L.SCN", "05STEAR.SCN",
    "05SPINNER_R.SCN", "05SPINNER_L.SCN", "05RUDDR.SCN", "05N_SUS.SCN", "05N_GEAR.SCN",
    "05FLAP_O_R.SCN", "05FLAP_O_L.SCN", "05FLAP_IN_R.SCN", "05FLAP_IN_L.SCN", "05ELVTR_R.SCN",
    "05ELVTR_L.SCN", "05ELRN_R.SCN", "05ELRN_L.SCN"};
// Positions 39 and 38, ENG_FAN_L and ENG_FAN_R, form the B777 row of kRotors.
const char* const kB777Anims[] = {
    "06W_TILT_R.SCN", "06W_TILT_L.SCN", "06W_SUS_R.SCN", "06W_SUS_L.SCN", "06W_GEAR_R.SCN",
    "06W_GEAR_L.SCN", "06STEAR.SCN", "06SLAT_O_R.SCN", "06SLAT_O_L.SCN", "06SLAT_I_R.SCN",
    "06SLAT_I_L.SCN", "06RUDDR.SCN", "06O_SPL5_R.SCN", "06O_SPL5_L.SCN", "06O_SPL4_R.SCN",
    "06O_SPL4_L.SCN", "06O_SPL3_R.SCN", "06O_SPL3_L.SCN", "06O_SPL2_R.SCN", "06O_SPL2_L.SCN",
    "06O_SPL1_R.SCN", "06O_SPL1_L.SCN", "06O_FLAP_R.SCN", "06O_FLAP_L.SCN", "06O_ERLN_R.SCN",
    "06O_ERLN_L.SCN", "06N_SUS.SCN", "06N_GEAR.SCN", "06I_SPL2_R.SCN", "06I_SPL2_L.SCN",
    "06I_SPL1_R.SCN", "06I_SPL1_L.SCN", "06I_FLAP_R.SCN", "06I_FLAP_L.SCN", "06I_ELRN_R.SCN",
    "06I_ELRN_L.SCN", "06ENG_REV_R.SCN", "06ENG_REV_L.SCN", "06ENG_FAN_R.SCN", "06ENG_FAN_L.SCN",
    "06ELVTR_R.SCN", "06ELVTR_L.SCN"};

// Pairs a family's name array with its length, since a pointer to the array no longer carries its
// size.
struct AnimList {
    const char* const* names;
    int count;
};
// Indexed by the family number that GetPartAnimList receives, 0 to 5, in the same order as kRotors
// and kScales. The counts are typed by hand and checked by the asserts below.
const AnimList kAnimLists[6] = {
    {kBonanzaAnims, 15}, {kSenecaAnims, 15}, {kB747Anims, 49},
    {kCessnaAnims, 10},  {kYs11Anims, 18},   {kB777Anims, 42},
};
// Each assert ties an array's real length to the count typed in kAnimLists, so adding a name
// without updating both stops the build.
static_assert(sizeof kBonanzaAnims / sizeof *kBonanzaAnims == 15);
static_assert(sizeof kSenecaAnims / sizeof *kSenecaAnims == 15);
static_assert(sizeof kB747Anims / sizeof *kB747Anims == 49);
static_assert(sizeof kCessnaAnims / sizeof *kCessnaAnims == 10);
static_assert(sizeof kYs11Anims / sizeof *kYs11Anims == 18);
static_assert(sizeof kB777Anims / sizeof *kB777Anims == 42);

// One row per family, in kAnimLists order. The first field is how many of the four indices are
// used (1, 2, 4, 1, 2, 2), and each used index is a position in that family's animation list; for
// example, Bonanza 14 is 01SPINNER.SCN. Unused slots hold 0, which is itself a valid position, so
// a reader must stop at the count. The second field is 1 where the entries are spinners and 0
// where they are engine fans.
const RotorList kRotors[6] = {
    {1, 1, {14, 0, 0, 0}},    {2, 1, {13, 14, 0, 0}}, {4, 0, {38, 36, 34, 32}},
    {1, 1, {2, 0, 0, 0}},     {2, 1, {6, 5, 0, 0}},   {2, 0, {39, 38, 0, 0}},
};

// kR, kE+, kE-, kA, kS
const SurfaceScales kScales[6] = {
    {20.0f / 90.0f, 30.0f / 90.0f, 30.0f / 90.0f, 25.0f / 90.0f, 50.0f / 90.0f},
    {25.0f / 90.0f, 17.0f / 90.0f, 25.0f / 90.0f, 30.0f / 90.0f, 50.0f / 90.0f},
    {32.0f / 90.0f, 25.0f / 90.0f, 15.0f / 90.0f, 30.0f / 90.0f, 65.0f / 90.0f},
    {22.0f / 90.0f, 25.0f / 90.0f, 25.0f / 90.0f, 25.0f / 90.0f, 50.0f / 90.0f},
    {22.0f / 90.0f, 27.0f / 90.0f, 13.0f / 90.0f, 24.0f / 90.0f, 70.0f / 90.0f},
    {27.0f / 90.0f, 30.0f / 90.0f, 25.0f / 90.0f, 33.0f / 90.0f, 53.0f / 90.0f},
};

// Short family names that keep the rows of kSoundRows readable.
constexpr int B = FAMILY_BONANZA, S = FAMILY_SENECA, J4 = FAMILY_B747, C = FAMILY_CESSNA172,
              Y = FAMILY_YS11, J7 = FAMILY_B777;

// Engine sound records, grouped by family. In each row the points rise from 0 to 1000 and pair
// with the same position in the volume and pitch curves. Families B, S, C and Y use records 0 to 3
// and 5 to 8, and J4 and J7 use 0 to 9. The J7 slots run from 2 to 11, so slot 11 of
// kTouchdownSound is already one of theirs, and the header gives that family slot 12 instead.
const SoundRow kSoundRows[] = {
    {B, 0, 1, 0, {0, 135, 237, 401, 544, 1000}, {684, 653, 531, 306, 61, 10}, {500, 663, 714, 827, 898, 888}},
    {B, 1, 2, 2, {0, 106, 259, 526, 781, 1000}, {561, 653, 745, 776, 582, 459}, {286, 429, 633, 806, 878, 918}},
    {B, 2, 3, 4, {0, 383, 595, 774, 825, 1000}, {20, 31, 153, 439, 500, 612}, {163, 337, 449, 520, 541, 561}},
    {B, 3, 4, 6, {0, 237, 398, 785, 927, 1000}, {10, 10, 378, 918, 1000, 1000}, {347, 357, 429, 459, 500, 510}},
    {B, 5, 5, 1, {0, 135, 237, 401, 544, 1000}, {684, 653, 531, 306, 61, 10}, {500, 663, 714, 827, 898, 888}},
    {B, 6, 6, 3, {0, 106, 259, 526, 781, 1000}, {214, 551, 745, 776, 582, 510}, {286, 429, 633, 806, 878, 918}},
    {B, 7, 7, 5, {0, 383, 595, 774, 825, 1000}, {20, 31, 153, 439, 500, 612}, {163, 337, 449, 520, 520, 531}},
    {B, 8, 8, 7, {0, 237, 398, 785, 927, 1000}, {10, 10, 378, 918, 1000, 1000}, {347, 357, 429, 490, 500, 510}},
    {S, 0, 1, 0, {0, 88, 208, 369, 620, 1000}, {307, 317, 296, 307, 286, 276}, {500, 582, 694, 827, 898, 888}},
    {S, 1, 2, 2, {0, 106, 201, 387, 529, 1000}, {735, 756, 766, 704, 449, 449}, {480, 520, 571, 653, 714, 888}},
    {S, 2, 3, 4, {0, 201, 391, 700, 900, 1000}, {153, 480, 735, 715, 613, 602}, {418, 500, 622, 694, 755, 765}},
    {S, 3, 4, 6, {0, 193, 478, 697, 854, 1000}, {276, 378, 531, 745, 807, 735}, {306, 378, 439, 490, 561, 571}},
    {S, 5, 6, 1, {0, 88, 208, 369, 620, 1000}, {694, 633, 449, 307, 41, 368}, {684, 694, 704, 694, 510, 500}},
    {S, 6, 7, 3, {0, 88, 201, 387, 529, 1000}, {786, 796, 807, 735, 511, 511}, {449, 480, 531, 612, 714, 867}},
    {S, 7, 8, 5, {0, 201, 391, 700, 900, 1000}, {123, 245, 745, 817, 745, 725}, {418, 500, 551, 694, 786, 837}},
    {S, 8, 9, 7, {0, 193, 478, 697, 854, 1000}, {266, 378, 398, 807, 878, 888}, {327, 378, 439, 490, 561, 612}},
    {J4, 0, 1, 0, {0, 201, 401, 599, 803, 1000}, {363, 524, 688, 698, 912, 994}, {255, 214, 235, 235, 276, 316}},
    {J4, 1, 2, 2, {0, 201, 409, 606, 796, 1000}, {555, 667, 729, 790, 841, 861}, {541, 551, 602, 633, 633, 714}},
    {J4, 2, 3, 6, {0, 131, 409, 617, 803, 1000}, {871, 841, 759, 790, 902, 912}, {408, 408, 531, 582, 602, 602}},
    {J4, 3, 4, 8, {0, 204, 401, 606, 803, 1000}, {616, 708, 841, 892, 820, 790}, {347, 388, 469, 571, 643, 704}},
    {J4, 4, 5, 34, {0, 200, 400, 600, 800, 1000}, {100, 100, 100, 150, 300, 400}, {500, 500, 500, 500, 500, 500}},
    {J4, 5, 6, 1, {0, 201, 401, 599, 803, 1000}, {371, 371, 422, 543, 637, 637}, {255, 265, 265, 276, 286, 286}},
    {J4, 6, 7, 3, {0, 201, 409, 606, 796, 1000}, {302, 302, 412, 451, 0, 0}, {541, 551, 602, 633, 633, 714}},
    {J4, 7, 8, 7, {0, 131, 409, 617, 803, 1000}, {688, 688, 576, 576, 841, 912}, {408, 408, 571, 622, 735, 816}},
    {J4, 8, 9, 9, {0, 204, 401, 606, 803, 1000}, {790, 800, 892, 933, 953, 994}, {347, 388, 469, 571, 602, 735}},
    {J4, 9, 10, 35, {0, 400, 600, 750, 900, 1000}, {200, 200, 500, 800, 1000, 1000}, {400, 400, 400, 400, 400, 400}},
    {C, 0, 1, 0, {0, 88, 208, 365, 599, 1000}, {765, 765, 663, 20, 20, 663}, {551, 602, 694, 878, 694, 684}},
    {C, 1, 2, 2, {0, 73, 172, 314, 529, 1000}, {367, 541, 714, 786, 459, 61}, {429, 449, 571, 653, 753, 816}},
    {C, 2, 3, 4, {0, 168, 332, 438, 664, 1000}, {194, 367, 663, 776, 908, 908}, {398, 429, 480, 592, 633, 745}},
    {C, 3, 4, 6, {0, 223, 478, 697, 854, 1000}, {122, 276, 398, 337, 398, 378}, {316, 306, 367, 388, 388, 388}},
    {C, 5, 6, 1, {0, 88, 208, 365, 599, 1000}, {908, 796, 551, 20, 20, 306}, {551, 602, 694, 878, 694, 684}},
    {C, 6, 7, 3, {0, 73, 172, 263, 529, 1000}, {520, 602, 714, 776, 755, 459}, {449, 520, 592, 653, 755, 816}},
    {C, 7, 8, 5, {0, 168, 332, 438, 664, 1000}, {51, 357, 622, 772, 908, 908}, {510, 510, 551, 582, 633, 745}},
    {C, 8, 9, 7, {0, 223, 478, 697, 854, 1000}, {388, 398, 245, 337, 398, 378}, {316, 306, 367, 388, 388, 388}},
    {Y, 0, 1, 0, {0, 88, 208, 321, 569, 1000}, {725, 684, 623, 501, 519, 318}, {490, 520, 541, 551, 561, 541}},
    {Y, 1, 2, 27, {0, 95, 248, 507, 788, 1000}, {358, 368, 399, 786, 919, 970}, {500, 531, 561, 582, 633, 684}},
    {Y, 2, 3, 4, {0, 201, 391, 700, 900, 1000}, {235, 358, 470, 531, 409, 327}, {551, 582, 633, 714, 765, 786}},
    {Y, 3, 4, 6, {0, 376, 551, 697, 854, 1000}, {20, 204, 368, 439, 541, 582}, {327, 439, 469, 500, 561, 592}},
    {Y, 5, 6, 1, {0, 88, 208, 321, 569, 1000}, {470, 450, 420, 399, 20, 20}, {500, 541, 582, 592, 653, 653}},
    {Y, 6, 7, 28, {0, 95, 197, 336, 518, 1000}, {214, 255, 297, 590, 820, 970}, {357, 378, 408, 459, 520, 550}},
    {Y, 7, 8, 5, {0, 201, 391, 700, 900, 1000}, {266, 388, 511, 409, 410, 410}, {480, 571, 633, 653, 653, 643}},
    {Y, 8, 9, 7, {0, 376, 551, 697, 854, 1000}, {20, 20, 235, 303, 330, 330}, {327, 378, 439, 500, 561, 592}},
    {J7, 0, 2, 0, {0, 201, 394, 602, 799, 1000}, {596, 555, 484, 494, 565, 898}, {378, 398, 429, 510, 582, 592}},
    {J7, 1, 3, 1, {0, 204, 401, 690, 847, 1000}, {310, 310, 320, 443, 614, 665}, {0, 0, 71, 112, 143, 204}},
    {J7, 2, 4, 2, {0, 204, 336, 420, 801, 1000}, {657, 739, 780, 800, 749, 718}, {367, 490, 561, 633, 806, 908}},
    {J7, 3, 5, 3, {0, 106, 266, 485, 807, 1000}, {412, 412, 371, 320, 392, 484}, {449, 459, 480, 500, 561, 582}},
    {J7, 4, 6, 4, {0, 200, 400, 600, 800, 1000}, {100, 100, 100, 150, 300, 400}, {500, 500, 500, 500, 500, 500}},
    {J7, 5, 7, 5, {0, 201, 394, 602, 799, 1000}, {555, 555, 606, 606, 647, 667}, {276, 276, 265, 347, 388, 439}},
    {J7, 6, 8, 6, {0, 204, 401, 690, 847, 1000}, {310, 310, 320, 371, 484, 614}, {0, 0, 10, 71, 122, 173}},
    {J7, 7, 9, 7, {0, 204, 336, 420, 801, 1000}, {473, 494, 627, 729, 953, 1000}, {630, 684, 704, 704, 776, 857}},
    {J7, 8, 10, 8, {0, 106, 266, 485, 807, 1000}, {484, 514, 494, 331, 320, 310}, {449, 459, 480, 500, 561, 571}},
    {J7, 9, 11, 9, {0, 400, 600, 750, 900, 1000}, {200, 200, 500, 800, 1000, 1000}, {400, 400, 400, 400, 400, 400}},
};

}  // namespace

// Defined outside the unnamed namespace so that the header's extern declaration links to it. Its
// family field is -1 because every kind has this record. Its volume curve goes above 1000 at five
// of its six points, for example 1552 at point 526.
const SoundRow kTouchdownSound = {
    -1, 10, 11, 0, {0, 106, 259, 526, 781, 1000}, {428, 1102, 1490, 1552, 1164, 1020}, {286, 429, 633, 806, 878, 918}};

// Returns the kind's row, or nullptr for any kind outside 0 to kPlaneKindCount - 1, so callers
// must check the result before reading it.
const PlaneKindInfo* GetPlaneKindInfo(int kind) {
    if (kind < 0 || kind >= kPlaneKindCount) return nullptr;
    return &kKinds[kind];
}

// Gives FAMILY_NONE rather than failing when the kind is out of range.
int GetPlaneFamily(int kind) {
    const PlaneKindInfo* info = GetPlaneKindInfo(kind);
    return info != nullptr ? info->iFamily : FAMILY_NONE;
}

// Returns a family's animation names and writes their count when count is not null. For a family
// outside 0 to 5 it returns nullptr and writes 0, so a loop up to the count runs no times.
const char* const* GetPartAnimList(int family, int* count) {
    if (family < 0 || family >= 6) {
        if (count != nullptr) *count = 0;
        return nullptr;
    }
    if (count != nullptr) *count = kAnimLists[family].count;
    return kAnimLists[family].names;
}

// This lookup and GetSurfaceScales both return nullptr for a family outside 0 to 5. Otherwise they
// return a pointer to static data.
const RotorList* GetRotorList(int family) {
    if (family < 0 || family >= 6) return nullptr;
    return &kRotors[family];
}

const SurfaceScales* GetSurfaceScales(int family) {
    if (family < 0 || family >= 6) return nullptr;
    return &kScales[family];
}

// count must not be null, because it is written unconditionally. The count comes from the array's
// size (52 rows), so adding a row needs no other change here.
const SoundRow* GetSoundRows(int* count) {
    *count = static_cast<int>(sizeof kSoundRows / sizeof *kSoundRows);
    return kSoundRows;
}

// Matches exactly and case-sensitively. For "FLAP_L" against "01FLAP_L.SCN", both agree for six
// characters after the prefix; shortName then ends and the name has '.', so index 5 is returned.
// "FLAP" stops at '_' and fails, and an empty name never matches, since no entry has '.' right
// after its prefix. A bad family gives a count of 0 and so -1. shortName must not be null.
int FindPartAnim(int family, const char* shortName) {
    int count = 0;
    const char* const* names = GetPartAnimList(family, &count);
    for (int i = 0; i < count; ++i) {
        // Entries are the family's two-digit prefix, the short name and ".SCN".
        const char* n = names[i] + 2;
        size_t k = 0;
        while (shortName[k] != 0 && n[k] == shortName[k]) ++k;
        if (shortName[k] == 0 && n[k] == '.') return i;
    }
    return -1;
}
