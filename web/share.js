// Runs before the game (linked with --pre-js): the page's level sharing.
// "Level laden" takes a level file from the player's computer, "Level
// speichern" downloads the level on show (the editor's, or the one selected
// in the list), and "Level-Link" puts it into the page's address after
// #level= (the bytes compressed with deflate and base64url-encoded, and
// &name= its name), which opens it in the level list of whoever loads that
// address. What comes in is checked here for what only the page sees (the
// link's length, base64url, deflate with a bound on the output, the file's
// size, the largest level the game takes as it tells) and by the game for
// being a level, which alone knows the level file's layout: a bad link or
// file shows a message on the page (Module.zkNotice), and nothing of it is
// kept.
(function() {
  var kMaxLink = 120000;        // characters of a link's level part
  var source = 'link';          // where the level handed over last came from
  function notice(text, bad) {
    if (Module.zkNotice) Module.zkNotice(text, bad); else (bad ? console.warn : console.log)(text);
  }

  function fromBase64url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) throw new Error('not base64url');
    var b64 = text.replace(/-/g, '+').replace(/_/g, '/');
    while (b64.length % 4) b64 += '=';
    var raw = atob(b64), bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }
  function toBase64url(bytes) {
    var raw = '';
    for (var i = 0; i < bytes.length; i++) raw += String.fromCharCode(bytes[i]);
    return btoa(raw).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  // Inflates, but never beyond cap bytes (a small link must not unpack into
  // a huge one): more is an error.
  async function inflate(bytes, cap) {
    var reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    var parts = [], total = 0;
    for (;;) {
      var step = await reader.read();
      if (step.done) break;
      total += step.value.length;
      if (total > cap) { reader.cancel(); throw new RangeError('too big'); }
      parts.push(step.value);
    }
    var out = new Uint8Array(total), at = 0;
    parts.forEach(function(p) { out.set(p, at); at += p.length; });
    return out;
  }
  async function deflate(bytes) {
    var stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // Resolves once the game runs (its files are read in).
  function running() {
    return new Promise(function(resolve) {
      (function wait() {
        if (typeof Module.zkGame === 'function' && Module.zkGame().frames > 0) resolve();
        else setTimeout(wait, 100);
      })();
    });
  }
  // The game takes it in its next frame and says what came of it.
  function handOver(name, bytes, from) {
    source = from;
    FS.writeFile('/tmp/zk-in.name', name);
    FS.writeFile('/tmp/zk-in.mvq', bytes);
  }
  Module.zkReceived = function(outcome, name) {
    if (outcome === 0) notice('Level \u201e' + name + '\u201c geladen: es steht in der Levelliste.', false);
    else if (outcome === 3) notice('Das Level lie\u00df sich nicht speichern.', true);
    else if (outcome === 2) notice('Das Level ist zu gro\u00df: ein Level hat h\u00f6chstens 64 KiB.', true);
    else if (source === 'file') notice('Die Datei ist kein Level.', true);
    else notice('Der Level-Link ist besch\u00e4digt: es steckt kein Level darin.', true);
  };

  // "#level=DATA&name=NAME"; anything wrong says so and hands nothing over.
  Module.zkOpenLink = async function(hash) {
    var fields = {};
    hash.replace(/^#/, '').split('&').forEach(function(pair) {
      var eq = pair.indexOf('=');
      if (eq > 0) fields[pair.slice(0, eq)] = pair.slice(eq + 1);
    });
    if (!('level' in fields)) return;
    await running();
    var bytes;
    try {
      if (fields.level.length > kMaxLink) throw new RangeError('too long');
      bytes = await inflate(fromBase64url(fields.level), _zk_web_max_level_bytes());
    } catch (e) {
      notice(e instanceof RangeError ? 'Der Level-Link ist zu lang: ein Level hat h\u00f6chstens 64 KiB.'
                                     : 'Der Level-Link ist besch\u00e4digt: es steckt kein Level darin.', true);
      return;
    }
    var name = '';
    try { name = decodeURIComponent(fields.name || ''); } catch (e) { name = ''; }
    handOver(name, bytes, 'link');
  };

  Module.zkLoadFile = async function(file) {
    await running();
    if (file.size > _zk_web_max_level_bytes()) { notice('Die Datei ist zu gro\u00df f\u00fcr ein Level.', true); return; }
    var bytes = new Uint8Array(await file.arrayBuffer());
    handOver(file.name.replace(/\.[^.]*$/, ''), bytes, 'file');
  };

  // The level on show, or null.
  function current() {
    if (typeof _zk_web_current_level !== 'function' || !_zk_web_current_level()) return null;
    return {name: FS.readFile('/tmp/zk-out.name', {encoding: 'utf8'}), bytes: FS.readFile('/tmp/zk-out.mvq')};
  }

  Module.zkSaveLevel = function() {
    var level = current();
    if (!level) { notice('Es ist kein Level zu sehen: w\u00e4hle eins in der Levelliste.', true); return; }
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([level.bytes], {type: 'application/octet-stream'}));
    a.download = level.name + '.mvq';
    document.body.appendChild(a);
    a.click();
    setTimeout(function() { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
  };

  Module.zkLevelLink = async function() {
    var level = current();
    if (!level) { notice('Es ist kein Level zu sehen: w\u00e4hle eins in der Levelliste.', true); return ''; }
    var link = location.href.replace(/#.*$/, '') + '#level=' + toBase64url(await deflate(level.bytes)) +
               '&name=' + encodeURIComponent(level.name);
    // The address shows it (without opening it again here).
    history.replaceState(null, '', link);
    if (navigator.clipboard) navigator.clipboard.writeText(link).catch(function() {});
    notice('Der Link zum Level steht in der Adresszeile.', false);
    return link;
  };

  if (location.hash) Module.zkOpenLink(location.hash);
  window.addEventListener('hashchange', function() { Module.zkOpenLink(location.hash); });
})();
