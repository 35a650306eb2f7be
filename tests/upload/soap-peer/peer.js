'use strict';
// Stand-in for the inspection data service: serves the four operations from
// the service description that soapcpp2 writes, on 127.0.0.1 and a port the
// system picks.
//
//   node peer.js <wsdl> <log> [--port <port>] [--answer <operation>:<n>:<code>]...
//
// Without --port the system picks the port (the tests' way); a run by hand
// names the one the station is pointed at. Prints "listening <port>" once
// it accepts connections. Every request is
// appended to <log> as one JSON line {"op": ..., "args": {...}} before it is
// answered. The n-th call (from 1) of an operation named in --answer gets
// that code as its return value; every other call gets 0.
const fs = require('fs');
const http = require('http');
const soap = require('soap');

const [wsdlPath, logPath, ...rest] = process.argv.slice(2);
if (!wsdlPath || !logPath) {
  process.stderr.write('usage: peer.js <wsdl> <log> [--port port] [--answer op:n:code]...\n');
  process.exit(2);
}

const scripted = new Map();
let port = 0;
for (let i = 0; i < rest.length; i += 2) {
  if (rest[i] === '--port' && /^[0-9]+$/.test(rest[i + 1] || '')) {
    port = Number(rest[i + 1]);
    continue;
  }
  if (rest[i] !== '--answer' || !rest[i + 1]) {
    process.stderr.write(`peer: unknown argument ${rest[i]}\n`);
    process.exit(2);
  }
  const [op, n, code] = rest[i + 1].split(':');
  scripted.set(`${op}:${Number(n)}`, Number(code));
}

const wsdl = fs.readFileSync(wsdlPath, 'utf8');
fs.writeFileSync(logPath, '');
const calls = new Map();

function operation(op) {
  return (args) => {
    const n = (calls.get(op) || 0) + 1;
    calls.set(op, n);
    fs.appendFileSync(logPath, JSON.stringify({ op, args }) + '\n');
    const code = scripted.has(`${op}:${n}`) ? scripted.get(`${op}:${n}`) : 0;
    return { return: code };
  };
}

const operations = {};
for (const op of ['sendSonarProjectParam', 'sendSonarPipelineParam', 'sendSonarFrame', 'sendSonarEndMsg'])
  operations[op] = operation(op);

const serviceName = /<service\s+name="([^"]+)"/.exec(wsdl)[1];
const portName = /<port\s+name="([^"]+)"/.exec(wsdl)[1];
const services = { [serviceName]: { [portName]: operations } };

const server = http.createServer((req, res) => {
  res.statusCode = 404;
  res.end();
});
server.listen(port, '127.0.0.1', () => {
  soap.listen(server, '/webservice/service', services, wsdl);
  process.stdout.write(`listening ${server.address().port}\n`);
});
process.on('SIGTERM', () => server.close(() => process.exit(0)));
