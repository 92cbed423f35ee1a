// The process under WebAssembly is the embedder's: Node.js ends with the status, the page shows it.
#include "platform/process.h"

#include "platform/wasm/embedder.h"

namespace platform {

// The embedder reports a write to a reader-less pipe as a failed write; there is no signal to ignore.
void PrepareProcess() {}

void ExitProcess(std::uint32_t status) { cerchio_host_exit(status); }

}  // namespace platform
