#pragma once
// Decodes picture files on a worker thread, one at a time, so that a document full of large
// pictures opens and paints while they are read.
//
// The worker sees only a file path and a pixel cap; it never touches an image the program
// shows. Each decoded picture (or the news that it could not be decoded) waits in a
// mutex-guarded list until the window's thread takes it; nothing else is shared. One decode
// runs at a time, so the memory in flight is one picture. Cancelling drops the jobs not yet
// started and the results not yet taken, and the result of the decode under way when it
// ends. The destructor cancels and waits for the worker.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "core/kelTypes.h"

class wxImage;

class ImageDecodeQueue {
public:
    // Reads the file at utf8Path into out, refusing more than maxPixels; runs on the worker.
    using Decoder = std::function<bool(const std::string& utf8Path, kel::u64 maxPixels, wxImage& out)>;

    struct SResult {
        kel::u64 ticket = 0;
        // Null when the file could not be decoded.
        std::unique_ptr<wxImage> image;
    };

    explicit ImageDecodeQueue(Decoder decoder);
    ~ImageDecodeQueue();
    ImageDecodeQueue(const ImageDecodeQueue&) = delete;
    ImageDecodeQueue& operator=(const ImageDecodeQueue&) = delete;

    // Called on the worker after each result is ready, so the window's thread can come and
    // take it; it must only post (wxWakeUpIdle, CallAfter).
    void setWake(std::function<void()> wake);
    // A job; its result carries the ticket answered (never 0).
    kel::u64 add(const std::string& utf8Path, kel::u64 maxPixels);
    // The results ready now, in the order their jobs were added.
    std::vector<SResult> takeResults();
    // Blocks until every job added so far has its result ready.
    void waitUntilIdle();
    // Forgets every job and every result not taken.
    void cancelAll();
    // Forgets the one job: not started, under way (its result is dropped) or done.
    void cancel(kel::u64 ticket);
    // Jobs whose results have not been taken yet.
    std::size_t unfinishedCount() const;

private:
    struct SJob {
        kel::u64 ticket;
        std::string path;
        kel::u64 maxPixels;
    };

    void run();

    const Decoder decoder;
    std::function<void()> wake;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<SJob> jobs;
    std::vector<SResult> results;
    // Ticket of the decode under way, 0 when none, and whether its result is wanted.
    kel::u64 running = 0;
    bool runningCancelled = false;
    kel::u64 nextTicket = 1;
    // Bumped by cancelAll: a decode started before it delivers nothing.
    kel::u64 generation = 0;
    bool stopping = false;
    std::thread worker;
};
