#include "tuner.hpp"

#include <stdexcept>

namespace saa1057 {

Tuner::Tuner(PortAccess& port, Spinner& spinner) : bus_(port, spinner) {}

std::string Tuner::wordA() const {
    return converD_B(iDiv_);
}

void Tuner::choose(Setting setting, std::size_t choice) {
    const auto field = static_cast<std::size_t>(setting);
    if (choice >= kWordBFields[field].choices.size()) {
        throw std::out_of_range("no choice " + std::to_string(choice) + " for " +
                                std::string(kWordBFields[field].key));
    }
    choices_[field] = choice;
}

std::size_t Tuner::choice(Setting setting) const {
    return choices_[static_cast<std::size_t>(setting)];
}

std::string Tuner::wordB() const {
    return composeWordB(choices_);
}

void Tuner::sendWordA() {
    bus_.Send(wordA());
}

void Tuner::sendWordB() {
    sendWord(wordB());
}

void Tuner::sendWord(const std::string& word) {
    bus_.Send(word);
    if (word.size() == kWordLength && !wrongFixedBit(word)) {  // word B: the chip now holds its reference
        chipGrid_ = gridOfWordB(word);
    }
}

void Tuner::idle() {
    bus_.idle();
}

}  // namespace saa1057
