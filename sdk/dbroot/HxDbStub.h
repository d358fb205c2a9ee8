#pragma once

// Opaque handle of a drawing-database object; compared by address only.
class HxDbStub;
