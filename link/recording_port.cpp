#include "recording_port.hpp"

#include <algorithm>

namespace saa1057 {

std::ostream& operator<<(std::ostream& out, const BusEvent& event) {
    if (event.kind == BusEvent::Kind::Wait) {
        return out << "wait " << event.value;
    }
    return out << (event.registerAddress == kDataRegister ? "D" : event.registerAddress == kControlRegister ? "C" : "?")
               << event.value;
}

BusEvent writeEvent(std::int16_t registerAddress, std::int16_t value) {
    return {BusEvent::Kind::Write, registerAddress, value};
}

BusEvent waitEvent(std::int32_t rounds) {
    return {BusEvent::Kind::Wait, 0, rounds};
}

void RecordingPort::Out32(std::int16_t registerAddress, std::int16_t value) {
    events_.push_back(writeEvent(registerAddress, value));
}

Spinner::Mark RecordingPort::spin(std::int32_t rounds, Mark from) {
    events_.push_back(waitEvent(rounds));
    return from;
}

std::string RecordingPort::describe() const {
    return "recording port";
}

std::vector<BusEvent> RecordingPort::writes() const {
    std::vector<BusEvent> only;
    std::copy_if(events_.begin(), events_.end(), std::back_inserter(only),
                 [](const BusEvent& event) { return event.kind == BusEvent::Kind::Write; });
    return only;
}

}  // namespace saa1057
