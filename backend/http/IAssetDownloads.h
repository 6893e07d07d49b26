#pragma once
// What the version check's download steps need of the addressable asset loader: the download size of
// a label, the download of its dependencies with progress, and the address transform. The phone's
// loader implements it; tests fake it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace FrameworkHotfix
{

class IAssetDownloads
{
public:
    // A started size query or download.
    class Operation
    {
    public:
        virtual ~Operation() = default;
        virtual bool IsDone() const = 0;
        // 0 to 1.
        virtual float PercentComplete() const = 0;
        // The size query's answer in bytes; none when not known.
        virtual std::optional<int64_t> Size() const = 0;
    };

    virtual ~IAssetDownloads() = default;
    virtual std::shared_ptr<Operation> GetDownloadSize(const std::string& label) = 0;
    virtual std::shared_ptr<Operation> DownloadDependencies(const std::string& label) = 0;
    virtual void Release(const std::shared_ptr<Operation>& operation) = 0;
    // Every asset location's address passes through it; none: unchanged.
    virtual void SetAddressTransform(std::function<std::string(const std::string& address)> transform) = 0;
};

} // namespace FrameworkHotfix
