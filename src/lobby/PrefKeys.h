#pragma once

// Every key the game keeps in the preference store; nothing else is ever stored.
//
// | key                                   | type   | default when absent          |
// |---------------------------------------|--------|------------------------------|
// | Dollars                               | int    | 0                            |
// | Level1 .. Level5                      | int    | 0 (1 = bought)               |
// | SuburbHostage .. HospitalBomb         | string | "-" (best grade)             |
// | M16L, AK47L, MP5L, FBSL, M4L, EDER22L | int    | 0 (1 = bought)               |
// | SwatColor2 .. SwatColor6              | int    | 0 (1 = bought)               |
// | QualityValue                          | int    | the panel's current quality  |
// | Sensitivity, AimSensitivity           | float  | the sliders' current values  |
// | Subtitles                             | int    | 1 (0 = spoken lines unshown) |
struct PrefKeys {
    static constexpr const char* Dollars = "Dollars";

    static constexpr const char* Level1 = "Level1";
    static constexpr const char* Level2 = "Level2";
    static constexpr const char* Level3 = "Level3";
    static constexpr const char* Level4 = "Level4";
    static constexpr const char* Level5 = "Level5";
    static constexpr const char* Levels[5] = {Level1, Level2, Level3, Level4, Level5};

    static constexpr const char* SuburbHostage = "SuburbHostage";
    static constexpr const char* SuburbHostile = "SuburbHostile";
    static constexpr const char* SuburbBomb = "SuburbBomb";
    static constexpr const char* HospitalHostage = "HospitalHostage";
    static constexpr const char* HospitalHostile = "HospitalHostile";
    static constexpr const char* HospitalBomb = "HospitalBomb";
    static constexpr const char* Grades[6] = {SuburbHostage,   SuburbHostile,   SuburbBomb,
                                              HospitalHostage, HospitalHostile, HospitalBomb};
    static constexpr const char* NoGrade = "-";

    static constexpr const char* M16L = "M16L";
    static constexpr const char* AK47L = "AK47L";
    static constexpr const char* MP5L = "MP5L";
    static constexpr const char* FBSL = "FBSL";
    static constexpr const char* M4L = "M4L";
    static constexpr const char* EDER22L = "EDER22L";
    static constexpr const char* Weapons[6] = {M16L, AK47L, MP5L, FBSL, M4L, EDER22L};

    static constexpr const char* SwatColor2 = "SwatColor2";
    static constexpr const char* SwatColor3 = "SwatColor3";
    static constexpr const char* SwatColor4 = "SwatColor4";
    static constexpr const char* SwatColor5 = "SwatColor5";
    static constexpr const char* SwatColor6 = "SwatColor6";
    static constexpr const char* SwatColors[5] = {SwatColor2, SwatColor3, SwatColor4, SwatColor5, SwatColor6};

    static constexpr const char* QualityValue = "QualityValue";
    static constexpr const char* Sensitivity = "Sensitivity";
    static constexpr const char* AimSensitivity = "AimSensitivity";
    static constexpr const char* Subtitles = "Subtitles";
};
