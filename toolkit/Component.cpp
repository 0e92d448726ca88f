// Ownership of components: registration with the owner and destruction in reverse order of creation.
#include "toolkit/Component.h"

#include <algorithm>
#include <cassert>

namespace toolkit {

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
    if (owner_ != nullptr) {
        owner_->components_.push_back(this);
    }
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_ != nullptr) {
        owner_->RemoveComponent(this);
    }
}

void TComponent::SetName(const std::string& name) {
    if (name != name_) {
        name_ = name;
    }
}

TComponent* TComponent::Components(int index) const {
    assert(index >= 0 && index < ComponentCount());
    return components_[static_cast<std::size_t>(index)];
}

void TComponent::DestroyComponents() {
    // Each destructor takes its component out of the list, so the back is always the next one to go.
    while (!components_.empty()) {
        delete components_.back();
    }
}

void TComponent::RemoveComponent(TComponent* component) {
    auto found = std::find(components_.begin(), components_.end(), component);
    assert(found != components_.end());
    components_.erase(found);
}

}  // namespace toolkit
