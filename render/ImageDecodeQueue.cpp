/*
 * Runs decodes one after another on a single worker thread and hands the results back through a
 * list. A job moves from jobs to running and then to results, and one mutex guards each of these
 * moves. The lock is released while the decoder runs and while the wake is called, so callers can
 * add, cancel or take in the meantime. Because of that, whether a result is still wanted is
 * decided after the decode, from the generation and the cancel flag.
 */
#include "render/ImageDecodeQueue.h"

#include <utility>
#include <wx/image.h>

using kel::u64;

ImageDecodeQueue::ImageDecodeQueue(Decoder decoder) : decoder(std::move(decoder)) {}

ImageDecodeQueue::~ImageDecodeQueue()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        jobs.clear();
        ++generation;
    }
    // Notified and joined with the mutex released, since the worker must lock it again to see
    // stopping and return. Without a first job there is no thread, hence the joinable test.
    changed.notify_all();
    if (worker.joinable())
        worker.join();
}

void ImageDecodeQueue::setWake(std::function<void()> newWake)
{
    std::lock_guard<std::mutex> lock(mutex);
    wake = std::move(newWake);
}

u64 ImageDecodeQueue::add(const std::string& utf8Path, u64 maxPixels)
{
    u64 ticket;
    {
        std::lock_guard<std::mutex> lock(mutex);
        ticket = nextTicket++;
        jobs.push_back(SJob{ticket, utf8Path, maxPixels});
        // Started with the first job: a program that shows no picture keeps one thread.
        if (!worker.joinable())
            worker = std::thread(&ImageDecodeQueue::run, this);
    }
    changed.notify_all();
    return ticket;
}

std::vector<ImageDecodeQueue::SResult> ImageDecodeQueue::takeResults()
{
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<SResult> taken;
    taken.swap(results);
    return taken;
}

void ImageDecodeQueue::waitUntilIdle()
{
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return jobs.empty() && running == 0; });
}

void ImageDecodeQueue::cancelAll()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        jobs.clear();
        results.clear();
        ++generation;
    }
    changed.notify_all();
}

void ImageDecodeQueue::cancel(u64 ticket)
{
    std::lock_guard<std::mutex> lock(mutex);
    for (auto job = jobs.begin(); job != jobs.end(); ++job)
        if (job->ticket == ticket) {
            jobs.erase(job);
            return;
        }
    for (auto result = results.begin(); result != results.end(); ++result)
        if (result->ticket == ticket) {
            results.erase(result);
            return;
        }
    // The decoder cannot be interrupted, so the decode runs to its end and run() drops the picture
    // by this flag.
    if (running == ticket)
        runningCancelled = true;
}

std::size_t ImageDecodeQueue::unfinishedCount() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return jobs.size() + results.size() + (running != 0 ? 1 : 0);
}

void ImageDecodeQueue::run()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        // Stopping is tested before the next job is taken, so no job starts once the destructor
        // has begun.
        changed.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (stopping)
            return;
        SJob job = std::move(jobs.front());
        jobs.pop_front();
        running = job.ticket;
        runningCancelled = false;
        const u64 startedIn = generation;
        lock.unlock();

        // The image is made and filled here and handed over whole through the pointer, so
        // its reference count is never touched by two threads.
        std::unique_ptr<wxImage> image(new wxImage());
        // A failed decode still yields a result, with a null image, so whoever holds the ticket
        // learns of it.
        if (!decoder(job.path, job.maxPixels, *image) || !image->IsOk())
            image.reset();

        lock.lock();
        // A decode started in generation 4 is dropped if cancelAll has made it 5 by now.
        const bool keep = generation == startedIn && !stopping && !runningCancelled;
        std::function<void()> wakeNow;
        if (keep) {
            results.push_back(SResult{job.ticket, std::move(image)});
            // Copied under the lock, because setWake may replace it during the call. The wake must
            // not call waitUntilIdle: running is cleared only after it returns.
            wakeNow = wake;
        }
        // Told before the job counts as done, so whoever waits for the queue to be idle
        // finds every wake made.
        if (wakeNow) {
            lock.unlock();
            wakeNow();
            lock.lock();
        }
        running = 0;
        changed.notify_all();
    }
}
