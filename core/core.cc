// kovarra_core is the whole core: it holds no code of its own and links every
// layer's library (see CMakeLists.txt beside this file).
