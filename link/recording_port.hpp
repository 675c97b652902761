#pragma once
// A port that keeps every write, and every wait between them, in order.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "bus.hpp"

namespace saa1057 {

struct BusEvent {
    enum class Kind { Write, Wait };
    Kind kind;
    std::int16_t registerAddress;  // Write only
    std::int32_t value;  // the value written, or the rounds waited

    friend bool operator==(const BusEvent&, const BusEvent&) = default;
};

// "D136" for a write of 136 to the data register, "C1" to the control register, "wait 7".
std::ostream& operator<<(std::ostream& out, const BusEvent& event);

BusEvent writeEvent(std::int16_t registerAddress, std::int16_t value);
BusEvent waitEvent(std::int32_t rounds);

// Serves as the port and as the spinner of a bus, so one list shows where each delay fell.
class RecordingPort : public PortAccess, public Spinner {
public:
    void Out32(std::int16_t registerAddress, std::int16_t value) override;
    Mark spin(std::int32_t rounds, Mark from) override;
    std::string describe() const override;

    const std::vector<BusEvent>& events() const { return events_; }
    std::vector<BusEvent> writes() const;
    void clear() { events_.clear(); }

private:
    std::vector<BusEvent> events_;
};

}  // namespace saa1057
