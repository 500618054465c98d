// The report procedures the window, the batch tool and the tests share. They write to a line
// sink exactly what the window's report memo receives.
#pragma once

#include <string>

#include "linesink.h"
#include "unitclstbl.h"

// The 26 hyphens, "Accuracy: " and "Balanced Accuracy: " of the current model.
void ShowGeneralStats(TLineSink& M, const TClsTbl& ClsTbl);

// The per-class report of class ClsTbl.FCurrE: recall, precision, F-measure, MCC, ROC AUC and
// the name of the ROC curve file, which it writes (RocFileName). Does nothing when that class
// is ClsTbl.ClsStat.FExpOld; afterwards FExpOld is that class. A file that cannot be written
// throws EFCreateError after the seven lines are appended, with FExpOld unchanged.
void ShowCellsStats(TLineSink& M, TClsTbl& ClsTbl);

// Majority vote of the models whose weight is at least 1.0, written as a one-model table to
// VoteFileName; appends its two lines, then writes the file (EFCreateError on failure). The
// table is not changed.
void MajorityVote(TLineSink& M, const TClsTbl& ClsTbl);

// The folder part of Path with its trailing separator; empty when it has none.
std::string FolderOf(const std::string& Path);
// "<folder of SDFFlenme>ROC<Cls>.csv".
std::string RocFileName(const std::string& SDFFlenme, int Cls);
// "<folder of SDFFlenme>Vote.txt".
std::string VoteFileName(const std::string& SDFFlenme);
