/*
 * Reads every structure with RDKit and computes the requested Morgan fingerprints and descriptors
 * in parallel chunks, keeping for each structure whether it was readable and, if not, why.
 * readStructure does the parsing under the shared RDKit lock and captures RDKit's log, so a failed
 * parse can name the first logged line; the fingerprint and descriptor work after it runs without
 * that lock. warmUp runs once before the threads start, and every result lands in a slot indexed
 * by structure that is gathered into ChemFeatures after the pass.
 */
#include "chem_features.h"

#include <GraphMol/FileParsers/FileParsers.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <new>

#include "parallel_for.h"
#include "rdkit_features.h"
#include "rdkit_logs.h"

namespace molview {

namespace {

// Keeps the first kMaxReasonLength characters and appends "...", so long RDKit messages stay
// short.
std::string cut(std::string text) {
  if (text.size() > kMaxReasonLength) text = text.substr(0, kMaxReasonLength) + "...";
  return text;
}

// Reading may log, so it holds the shared lock; what follows runs in parallel.
std::unique_ptr<RDKit::RWMol> readStructure(StructureText kind, const std::string& text,
                                            std::string& reason) {
  // Empty or whitespace-only text is rejected before the lock is taken.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    reason = "no structure";
    return nullptr;
  }
  const std::lock_guard<std::mutex> hold(rdkitLock());
  captureRdkitLogs();
  // Clearing the captured log before parsing makes firstLoggedLine see this structure's messages
  // only. Clearing it again afterwards keeps them out of the next read.
  rdkitLogText().str({});
  std::unique_ptr<RDKit::RWMol> mol;
  try {
    mol.reset(kind == StructureText::Smiles ? RDKit::SmilesToMol(text) : RDKit::MolBlockToMol(text));
    if (!mol) reason = firstLoggedLine();
  } catch (const std::bad_alloc&) {
    throw;  // not the structure's fault: the pass stops
  } catch (const std::exception& e) {
    // Sanitisation failures (valence, kekulisation) and unreadable molfiles arrive as exceptions.
    reason = cut(e.what());
    mol.reset();
  }
  rdkitLogText().str({});
  // A failed read with nothing logged or thrown still gets a reason.
  if (!mol && reason.empty()) reason = "RDKit cannot read the structure";
  return mol;
}

// RDKit fills some parameter tables on first use: fill them before the threads start.
void warmUp() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::string reason;
    const auto mol = readStructure(StructureText::Smiles, "c1ccccc1CCO", reason);
    if (!mol) return;
    FingerprintWords words;
    morganFingerprint(*mol, words);
    static_cast<void>(descriptorsOf(*mol, kAllDescriptors));
  });
}

}  // namespace

bool fingerprintOf(StructureText kind, const std::string& text, FingerprintWords& words,
                   std::string& reason) {
  const auto mol = readStructure(kind, text, reason);
  if (!mol) return false;
  morganFingerprint(*mol, words);
  return true;
}

ChemFeatures computeChemFeatures(const StructureInputs& inputs, const ChemRequest& request,
                                 const ChemRun& run) {
  const std::size_t n = inputs.count;
  ChemFeatures out;
  // Fingerprint words are allocated only when asked for. readable holds char rather than bool
  // because vector<bool> packs bits, and threads writing neighbouring flags would then share
  // bytes.
  std::vector<FingerprintWords> words(request.fingerprints ? n : 0);
  if (request.descriptors) out.descriptors.resize(n);
  std::vector<std::string> reasons(n);
  std::vector<char> readable(n, 0);
  warmUp();

  std::mutex progressLock;
  std::size_t done = 0;
  quillmark::parallelFor(
      n, {.threads = static_cast<unsigned>(std::max(run.threads, 0)), .chunk = 16, .cancel = run.cancel},
      [&](std::size_t first, std::size_t last) {
        for (std::size_t k = first; k < last; ++k) {
          const auto mol = readStructure(inputs.kind, inputs.text(k), reasons[k]);
          if (!mol) continue;
          try {
            if (request.fingerprints) morganFingerprint(*mol, words[k]);
            if (request.descriptors) out.descriptors[k] = descriptorsOf(*mol, request.descriptors);
            readable[k] = 1;
          } catch (const std::bad_alloc&) {
            throw;  // not the structure's fault: the pass stops
          } catch (const std::exception& e) {
            reasons[k] = cut(e.what());
            // A structure that fails partway is reset to default descriptors, like an unreadable
            // one, and stays unmarked as readable.
            if (request.descriptors) out.descriptors[k] = {};
          }
        }
        // Progress is reported once per chunk under its own lock, so done only grows and calls
        // never overlap.
        if (run.progress) {
          const std::lock_guard<std::mutex> hold(progressLock);
          done += last - first;
          run.progress(done, n);
        }
      });
  // The cancel pointer may be null; cancelled reflects the flag as read after the pass.
  out.cancelled = run.cancel && run.cancel->load();
  out.readable.assign(readable.begin(), readable.end());
  for (std::size_t k = 0; k < n; ++k)
    if (!readable[k] && !reasons[k].empty()) out.unreadable.push_back({k, std::move(reasons[k])});
  if (request.fingerprints) out.fingerprints = FingerprintSet(words, out.readable);
  return out;
}

}  // namespace molview
