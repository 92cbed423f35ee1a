// The page: a terminal as the program's console, and one run of the program (a new module
// instance) at a time. The console behaves as a terminal in canonical mode does: typed characters
// are echoed and can be erased until Enter, which ends the line; a read waits for a whole line
// and takes at most what it asked for, the rest staying for the next read; Ctrl-D on an empty
// line is the end of input. The program's text is shown as it writes it: on a console every
// statement's text is handed over at its end.
'use strict';

const term = new Terminal({ rows: 30, cols: 100, convertEol: false, cursorBlink: true });
term.open(document.getElementById('terminal'));
const statusLine = document.getElementById('status');
const againButton = document.getElementById('again');
const encoder = new TextEncoder();

class Console {
  constructor() {
    this.typed = '';          // the line being typed, not yet handed over
    this.pending = [];        // bytes of finished lines (or an end of input) not yet read
    this.endOfInput = false;  // Ctrl-D on an empty line: the next read gets nothing
    this.waiting = null;      // the read waiting for a line
    this.running = true;
    this.reading = false;
  }

  // A read asks for at most `size` bytes; it waits until a line (or an end of input) is there.
  read(size) {
    return new Promise((resolve) => {
      this.waiting = { size, resolve };
      this.reading = true;
      this.serve();
    });
  }

  serve() {
    if (this.waiting === null) return;
    if (this.pending.length > 0) {
      const n = Math.min(this.waiting.size, this.pending.length);
      const bytes = Uint8Array.from(this.pending.splice(0, n));
      this.finishRead(bytes);
    } else if (this.endOfInput) {
      this.endOfInput = false;
      this.finishRead(new Uint8Array(0));
    }
  }

  finishRead(bytes) {
    const { resolve } = this.waiting;
    this.waiting = null;
    this.reading = false;
    resolve(bytes);
  }

  write(bytes) { term.write(bytes); }

  key(data) {
    if (!this.running) return;
    for (const c of data) {
      if (c === '\r') {
        term.write('\r\n');
        this.pending.push(...encoder.encode(this.typed + '\n'));
        this.typed = '';
      } else if (c === '\x7f' || c === '\b') {
        if (this.typed.length > 0) {
          this.typed = this.typed.slice(0, -1);
          term.write('\b \b');
        }
      } else if (c === '\x04') {
        if (this.typed.length === 0) this.endOfInput = true;
        else { this.pending.push(...encoder.encode(this.typed)); this.typed = ''; }
      } else if (c >= ' ' && c !== '\x7f') {
        this.typed += c;
        term.write(c);
      }
    }
    this.serve();
  }

  // The run's number: the exit status a process would have had.
  exit(status) {
    this.running = false;
    finished(status);
  }

  fail(error) {
    this.running = false;
    statusLine.textContent = 'Il programma si è interrotto: ' + String(error && error.message || error);
    page.state = 'failed';
    againButton.hidden = false;
  }
}

const page = { term, state: 'loading', status: null, runs: 0, console: null, module: null };
window.cerchioPage = page;

function finished(status) {
  page.status = status;
  page.state = 'ended';
  statusLine.textContent = status === 0
    ? 'Il programma è terminato normalmente (stato di uscita 0).'
    : 'Il programma è terminato con l\'errore ' + status + ' (stato di uscita ' + status + ').';
  againButton.hidden = false;
  againButton.focus();
}

term.onData((data) => { if (page.console) page.console.key(data); });

let wasmBytes = null;

async function run() {
  againButton.hidden = true;
  statusLine.textContent = '';
  term.reset();
  page.state = 'running';
  page.status = null;
  page.runs += 1;
  if (wasmBytes === null) wasmBytes = await (await fetch('cerchio.wasm')).arrayBuffer();
  page.console = new Console();
  term.focus();
  page.module = {
    wasmBinary: wasmBytes,
    cerchioConsole: page.console,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
  await createCerchio(page.module);
}

// After a read has waited, the module runs on from a promise's callback: what leaves it there (the
// end of the run, a trap) goes where it goes from the first call, the module's own quit.
window.addEventListener('unhandledrejection', (event) => {
  const module = page.module;
  if (module && module.quit) {
    event.preventDefault();
    module.quit(1, event.reason);
  }
});

againButton.addEventListener('click', () => { run(); });
run().catch((error) => { statusLine.textContent = 'La pagina non ha potuto avviare il programma: ' + error; page.state = 'failed'; });
