/*
 * Pins the names and order of the preference keys against a literal list, so that a change in the
 * key tables shows up as a failed comparison.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "lobby/PrefKeys.h"

namespace {

TEST(PrefKeys, TheCompleteTableWithItsExactNames) {
    // The stored keys are the save format: a renamed key silently loses the player's progress.
    const std::vector<std::string> expected = {
        "Dollars",       "Level1",          "Level2",          "Level3",       "Level4",       "Level5",
        "SuburbHostage", "SuburbHostile",   "SuburbBomb",      "HospitalHostage", "HospitalHostile",
        "HospitalBomb",  "M16L",            "AK47L",           "MP5L",         "FBSL",         "M4L",
        "EDER22L",       "SwatColor2",      "SwatColor3",      "SwatColor4",   "SwatColor5",   "SwatColor6",
        "QualityValue",  "Sensitivity",     "AimSensitivity",  "Subtitles"};
    // Holding std::string makes the comparison below one of text, not of pointers. The groups have
    // to be appended in the order of the literal list.
    std::vector<std::string> table = {PrefKeys::Dollars};
    for (const char* k : PrefKeys::Levels) table.emplace_back(k);
    for (const char* k : PrefKeys::Grades) table.emplace_back(k);
    for (const char* k : PrefKeys::Weapons) table.emplace_back(k);
    for (const char* k : PrefKeys::SwatColors) table.emplace_back(k);
    table.emplace_back(PrefKeys::QualityValue);
    table.emplace_back(PrefKeys::Sensitivity);
    table.emplace_back(PrefKeys::AimSensitivity);
    table.emplace_back(PrefKeys::Subtitles);
    EXPECT_EQ(table, expected);
    // A set drops repeats, so the sizes differ once two entries share a name. Two items under one
    // key would overwrite each other's value.
    EXPECT_EQ(std::set<std::string>(table.begin(), table.end()).size(), table.size());
    EXPECT_STREQ(PrefKeys::NoGrade, "-");
}

}  // namespace
