#pragma once

// A file layer for SQLite that tells what a power loss would leave: every
// write reaches the file at once (so the process reads what it wrote), and
// the layer remembers, per file, the writes and truncations made since the
// file's last sync. The files as they would be after a power loss at this
// instant are the synced bytes plus any subset of those later writes, each
// kept whole, dropped, or torn (some of its 512-byte sectors kept).
//
// Installed as the process's default SQLite file system before the engine
// installs its own layer on top (the log write buffer), so it sees what
// that layer hands to the disk, and when. A sync costs nothing here: the
// layer, not the disk, decides what survives.
#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace ledra::test::powerloss {

// What becomes of each write made since its file's last sync.
enum class Loss {
    DropAll,      // none of them survives
    KeepAll,      // all survive (the process died, the machine did not)
    RandomSubset, // each survives whole or not at all, at random
    Torn,         // each survives whole, not at all, or in some of its sectors
};

// Installs the layer once as the default file system; call before any
// engine is made. Safe to call again.
void install();

// What a loss did to the changes made since the files' last syncs.
struct LossReport {
    int unsynced = 0; // writes and truncations not followed by a sync
    int dropped = 0;
    int torn = 0;
};

// The number of writes, truncations and syncs the layer has seen.
std::uint64_t operations();

// Arms a power loss: before the `after`-th file operation from now, under
// the layer's lock (no file operation of any thread runs meanwhile), the
// files of `folder` are written into `target` (an existing empty folder) as
// the loss would leave them, and `atLoss` is called there; it must take no
// lock held around a file operation or around armLoss. One loss armed at a
// time; arming another replaces it.
void armLoss(std::uint64_t after, const std::string& folder, const std::string& target, Loss loss, std::uint32_t seed,
             std::function<void(const LossReport&)> atLoss);
// Drops a loss armed that has not struck.
void disarm();

} // namespace ledra::test::powerloss
