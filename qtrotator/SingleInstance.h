// One rotator per settings folder: a lock file named after the folder, held while the rotator runs.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace qtrotator {

class SingleInstance {
public:
    explicit SingleInstance(const QString& settingsFolder);

    // False when another rotator holds the folder's lock; a lock left by a rotator that died is taken over.
    bool isFirst() const { return first_; }

private:
    std::unique_ptr<QLockFile> lock_;
    bool first_ = false;
};

}  // namespace qtrotator
