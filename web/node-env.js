// Programs built for node see the environment of the node process (HOME, TMPDIR,
// TWINFALL_ASSETS…), as the native ones do.
Module.preRun = Module.preRun || [];
if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
Module.preRun.push(function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
