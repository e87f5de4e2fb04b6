#include "conversion/block_pipeline.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace quelix {
namespace {

struct Slot {
    std::unique_ptr<char[]> buffer;
    FormattedBlock block;
    std::size_t readyIndex = static_cast<std::size_t>(-1); // the block it holds once formatted
};

class Ring {
public:
    Ring(const BlockPipelineShape& shape, const BlockFormatter& format)
        : shape_(shape)
        , format_(format)
        , slots_(std::max<std::size_t>(shape.ringSize, 1))
    {
        for (Slot& slot : slots_)
            slot.buffer = std::make_unique_for_overwrite<char[]>(shape.blockCapacity);
    }

    // A worker: takes the next block in order, waits until its slot has been written out,
    // formats it there and marks it ready.
    void work()
    {
        for (;;) {
            std::size_t index = 0;
            {
                std::unique_lock lock(mutex_);
                if (stopped_ || nextToClaim_ >= shape_.blockCount)
                    return;
                index = nextToClaim_++;
                slotFreed_.wait(lock, [&] { return stopped_ || index < nextToConsume_ + slots_.size(); });
                if (stopped_)
                    return;
            }
            Slot& slot = slotFor(index);
            const FormattedBlock block = format_(index, std::span(slot.buffer.get(), shape_.blockCapacity));
            {
                const std::lock_guard lock(mutex_);
                slot.block = block;
                slot.readyIndex = index;
                ++formatted_;
            }
            blockReady_.notify_one();
        }
    }

    // The consumer: takes the blocks in order as they become ready.
    void consumeAll(const BlockConsumer& consume)
    {
        for (std::size_t index = 0; index < shape_.blockCount; ++index) {
            Slot& slot = slotFor(index);
            FormattedBlock block;
            {
                std::unique_lock lock(mutex_);
                blockReady_.wait(lock, [&] { return slot.readyIndex == index; });
                block = slot.block;
            }
            // The slot is the consumer's alone until nextToConsume_ passes it.
            const bool goOn = consume(std::string_view(slot.buffer.get(), block.size), block.last) && !block.last;
            {
                const std::lock_guard lock(mutex_);
                nextToConsume_ = index + 1;
                stopped_ = stopped_ || !goOn;
            }
            slotFreed_.notify_all();
            if (!goOn)
                return;
        }
    }

    // The same blocks, formatted on the calling thread one at a time.
    void runAlone(const BlockConsumer& consume)
    {
        Slot& slot = slots_.front();
        for (std::size_t index = 0; index < shape_.blockCount; ++index) {
            const FormattedBlock block = format_(index, std::span(slot.buffer.get(), shape_.blockCapacity));
            ++formatted_;
            nextToConsume_ = index + 1;
            if (!consume(std::string_view(slot.buffer.get(), block.size), block.last) || block.last)
                return;
        }
    }

    void stop()
    {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        slotFreed_.notify_all();
    }

    // Once the workers are joined.
    std::size_t formatted() const { return formatted_; }
    std::size_t consumed() const { return nextToConsume_; }

private:
    Slot& slotFor(std::size_t index) { return slots_[index % slots_.size()]; }

    const BlockPipelineShape& shape_;
    const BlockFormatter& format_;
    std::vector<Slot> slots_;
    std::mutex mutex_;
    std::condition_variable slotFreed_; // workers wait here for their slot
    std::condition_variable blockReady_; // the consumer waits here for the next block
    std::size_t nextToClaim_ = 0;
    std::size_t nextToConsume_ = 0;
    std::size_t formatted_ = 0;
    bool stopped_ = false;
};

// Stops and joins the workers however the consumer leaves, an exception included.
class Workers {
public:
    explicit Workers(Ring& ring)
        : ring_(ring)
    {
    }
    ~Workers()
    {
        ring_.stop();
        for (std::thread& thread : threads_)
            thread.join();
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    void start(unsigned count)
    {
        threads_.reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            try {
                threads_.emplace_back([this] { ring_.work(); });
            } catch (const std::system_error&) {
                break; // the ones running do the work
            }
        }
    }
    unsigned started() const { return static_cast<unsigned>(threads_.size()); }

private:
    Ring& ring_;
    std::vector<std::thread> threads_;
};

} // namespace

BlockPipelineReport runBlockPipeline(
    const BlockPipelineShape& shape, const BlockFormatter& format, const BlockConsumer& consume)
{
    Ring ring(shape, format);
    BlockPipelineReport report;
    {
        Workers workers(ring);
        workers.start(shape.workers);
        report.workersStarted = workers.started();
        if (report.workersStarted == 0)
            ring.runAlone(consume);
        else
            ring.consumeAll(consume);
    }
    report.blocksFormatted = ring.formatted();
    report.blocksConsumed = ring.consumed();
    return report;
}

} // namespace quelix
