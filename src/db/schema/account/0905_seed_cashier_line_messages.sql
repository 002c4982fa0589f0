-- The messages of the cashier's line entry.

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 2199, '序号%d不是当天的下一个序号（应为%d），是否继续保存？', 'LANG_MSG_MESSAGE2199'),
    (1, 2200, '科目【%s】不存在！', 'LANG_MSG_MESSAGE2200'),
    (1, 2201, '科目【%s】不是这本账的明细科目！', 'LANG_MSG_MESSAGE2201'),
    (1, 2202, '经办人【%s】不存在！', 'LANG_MSG_MESSAGE2202'),
    (1, 2203, '经办人【%s】已经删除！', 'LANG_MSG_MESSAGE2203'),
    (1, 2204, '序号%d不正确！', 'LANG_MSG_MESSAGE2204'),
    (1, 2205, '科目【%s】的这一行已经勾兑，不能修改！', 'LANG_MSG_MESSAGE2205'),
    (1, 2206, '%s以前的数据已经轧账，不能再修改！', 'LANG_MSG_MESSAGE2206'),
    (1, 2208, '保存时出错：%s', 'LANG_MSG_MESSAGE2208'),
    (1, 2209, '序号不能小于0！', 'LANG_MSG_MESSAGE2209'),
    (1, 2210, '借方金额和贷方金额不能都为0！', 'LANG_MSG_MESSAGE2210'),
    (1, 2211, '借方金额和贷方金额只能输入一个！', 'LANG_MSG_MESSAGE2211'),
    (1, 2212, '没有找到这一行，它可能已被删除。', 'LANG_MSG_MESSAGE2212');
