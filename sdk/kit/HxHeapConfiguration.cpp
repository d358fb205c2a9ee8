// jemalloc's settings for the programs that link it, read once as it starts, before main.
// Built into those programs only: jemalloc looks the name up in the program.
extern "C" {
// Eight arenas, as the viewer bounds glibc's (ApplicationStartup::kHeapArenas): what one of the
// importer's, builders' or rasterizers' threads frees then serves the others.
extern const char* const malloc_conf;
const char* const malloc_conf = "narenas:8";
}
