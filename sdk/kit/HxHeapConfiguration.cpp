// jemalloc's settings for the programs that link it, read once as it starts, before main.
// Built into those programs only: jemalloc looks the name up in the program.
//
// Eight arenas, as the viewer bounds glibc's (ApplicationStartup::kHeapArenas): what one of the
// importer's, builders' or rasterizers' threads frees then serves the others.
//
// Freed pages go back at once instead of after ten seconds: the first drawing of a large model
// frees its display arrays while it allocates the metafiles and buffers that replace them, and
// pages kept for later made the peak 14 MiB higher at 200 MB.
extern "C" {
extern const char* const malloc_conf;
const char* const malloc_conf = "narenas:8,dirty_decay_ms:0";
}
