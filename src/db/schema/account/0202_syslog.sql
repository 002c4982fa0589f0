-- The system log: notable events (functions opened and left, exports,
-- administrative steps). LogDate is the server's time of the event as
-- "yyyy-mm-dd hh:mm:ss"; HOSTNAME the client computer; etionID and etion
-- the operator's id and name.
CREATE TABLE Xt_SysLog (
    ID       {{ID}},
    LogDate  VARCHAR(19)   NOT NULL,
    HOSTNAME VARCHAR(60)   NOT NULL DEFAULT '',
    etionID  VARCHAR(25)   NOT NULL DEFAULT '',
    etion    VARCHAR(60)   NOT NULL DEFAULT '',
    EVENT    VARCHAR(1000) NOT NULL DEFAULT ''
);

CREATE INDEX Xt_SysLog_date ON Xt_SysLog (LogDate);
