#include "WavHeader.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace numerillo {

namespace {

class FileSource final : public wav::ByteSource {
public:
    explicit FileSource(QFile &file) : file_(file), size_(std::max<qint64>(0, file.size())) {}

    std::uint64_t size() const override { return static_cast<std::uint64_t>(size_); }

    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
        if (offset >= static_cast<std::uint64_t>(size_) || !file_.seek(static_cast<qint64>(offset)))
            return 0;
        const qint64 got =
            file_.read(reinterpret_cast<char *>(out.data()), static_cast<qint64>(out.size()));
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }

private:
    QFile &file_;
    const qint64 size_;
};

} // namespace

std::optional<wav::Format> readWavHeader(const QString &path) {
    // A folder, a pipe or a device under the cue's name is no cue; opening a pipe
    // would wait for a writer that never comes.
    const QFileInfo info(path);
    if (!info.isFile() || static_cast<quint64>(info.size()) > wav::maxFileBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    FileSource source(file);
    return wav::check(source);
}

} // namespace numerillo
