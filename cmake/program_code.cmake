# The flags of the code that goes into the program, the same on every platform.
# The program reports every failure as a number and throws nothing; built without exceptions it
# needs no C++ runtime library at start-up.
# Its statics are set up on the one thread that runs the program's code, so they need no guard
# either (a guarded one would call into that library too).
function(cerchio_program_code target)
  target_compile_options(${target} PRIVATE -fno-exceptions -fno-threadsafe-statics)
endfunction()
