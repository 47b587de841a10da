// JavaScript that the module links in beside its own.
mergeInto(LibraryManager.library, {
  // SDL's sound calls back into the module through dynCall, which the linker leaves out unless a function
  // of the program asks for it: this one does, and the program calls it once.
  lumeko_keep_dyncall__deps: ['$dynCall'],
  lumeko_keep_dyncall: function() {},
});
