#include "words.hpp"

#include <array>
#include <cmath>
#include <cstdio>

namespace saa1057 {

std::string converD_B(std::int32_t iValue) {
    std::string word = "0";
    double rest = iValue;
    for (int n = 14; n >= 0; --n) {
        const double remainder = rest - std::ldexp(1.0, n);
        if (remainder >= 0) {
            word += '1';
            rest = std::round(remainder);
        } else {
            word += '0';
        }
    }
    return word;
}

std::string composeWordB(std::int16_t iREFH, std::string_view sCurrent, std::int16_t iSLA,
                         std::string_view sPhase, std::int16_t iBRM, std::string_view sTest) {
    std::string word = "11";
    word += std::to_string(iREFH);
    word += sCurrent;
    word += '1';
    word += std::to_string(iSLA);
    word += sPhase;
    word += std::to_string(iBRM);
    word += sTest;
    return word;
}

double frequencyMHz(std::int32_t iDiv) {
    const std::int32_t tensOfKHz = iDiv * 10;
    return tensOfKHz / 1000.0;
}

std::string mhzText(std::int32_t iDiv) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", frequencyMHz(iDiv));
    return text;
}

namespace {

constexpr std::array kCurrentRows{
    CodeRow{"0.023", "0000"}, CodeRow{"0.07", "0001"}, CodeRow{"0.23", "0010"},
    CodeRow{"0.7", "0110"},   CodeRow{"2.3", "1110"},
};

constexpr std::array kPhaseRows{
    CodeRow{"Automatic off", "00"},
    CodeRow{"On", "10"},
    CodeRow{"Off", "11"},
};

constexpr std::array kTestRows{
    CodeRow{"1", "0000"},
    CodeRow{"Reference frequency", "0100"},
    CodeRow{"Output  programmable counter", "0001"},
    CodeRow{"Output in-lock counter", "0101"},
};

}  // namespace

const CodeTable kCurrentCodes{"Current (mA)", kCurrentRows};
const CodeTable kPhaseCodes{"Phase detector mode", kPhaseRows};
const CodeTable kTestCodes{"Test pin", kTestRows};

std::optional<std::string_view> codeAt(const CodeTable& table, int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= table.rows.size()) {
        return std::nullopt;
    }
    return table.rows[static_cast<std::size_t>(position)].code;
}

std::optional<std::string_view> itemOf(const CodeTable& table, std::string_view code) {
    for (const CodeRow& row : table.rows) {
        if (row.code == code) {
            return row.item;
        }
    }
    return std::nullopt;
}

const FlagTexts kREFHTexts{"REFH", "1 Khz Reference frequency", "1.25 Khz Reference frequency"};
const FlagTexts kSLATexts{"SLA", "Load mode - asynchronous", "Load mode - synchronous"};
const FlagTexts kBRMTexts{"BRM", "Current always on", "Current switched"};

std::string_view flagText(const FlagTexts& texts, std::int16_t value) {
    return value == 1 ? texts.whenOn : texts.whenOff;
}

}  // namespace saa1057
