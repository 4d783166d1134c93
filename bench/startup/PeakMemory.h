#pragma once

// The most memory the process has held resident so far, in KiB (platform/).
long PeakResidentKb();
