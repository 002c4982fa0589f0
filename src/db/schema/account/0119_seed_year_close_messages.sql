-- The question the year close asks before it backs the account set up and
-- carries the books into the next year.

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 8001, '年结存将把本年的结存值作为新一年的期初值，并清除本年的经营明细。系统将先备份账套，是否开始年结存？', 'LANG_MSG_MESSAGE8001');
