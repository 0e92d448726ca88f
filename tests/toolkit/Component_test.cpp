// The toolkit's components: an owner destroys what it still owns, the last created first.
#include "toolkit/Component.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using toolkit::TComponent;

// A component that notes its destruction by name.
class Noted : public TComponent {
public:
    Noted(TComponent* owner, std::string name, std::vector<std::string>& log)
        : TComponent(owner), name_(std::move(name)), log_(log) {}
    ~Noted() override { log_.push_back(name_); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

struct OwnershipCase {
    const char* name;
    // Each component as "name" (owned by the root) or "name<parent" (owned by an earlier component).
    std::vector<std::string> created;
    std::vector<std::string> destroyedFirst;
    std::vector<std::string> expected;
};

class Ownership : public ::testing::TestWithParam<OwnershipCase> {};

TEST_P(Ownership, OwnerDestroysWhatItStillOwnsLastCreatedFirst) {
    const OwnershipCase& c = GetParam();
    std::vector<std::string> log;
    auto root = std::make_unique<TComponent>(nullptr);
    std::map<std::string, Noted*> made;
    for (const std::string& entry : c.created) {
        std::size_t mark = entry.find('<');
        TComponent* owner = mark == std::string::npos ? root.get() : made.at(entry.substr(mark + 1));
        std::string name = entry.substr(0, mark);
        made[name] = new Noted(owner, name, log);
    }
    for (const std::string& name : c.destroyedFirst) {
        delete made.at(name);
    }
    root.reset();
    EXPECT_EQ(log, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Components, Ownership,
    ::testing::Values(OwnershipCase{"ThreeInOrder", {"A", "B", "C"}, {}, {"C", "B", "A"}},
                      OwnershipCase{"OneDestroyedEarlyLeavesItsOwner", {"A", "B", "C"}, {"B"}, {"B", "C", "A"}},
                      OwnershipCase{
                          "OwnedByOwnedGoWithTheirOwner", {"A", "A1<A", "A2<A", "B"}, {}, {"B", "A", "A2", "A1"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
